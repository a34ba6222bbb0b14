// The harness's reads as the automation driver prints them: events and stored values as JSON.
#include "platform/core/Json.h"
#include "platform/core/UrlCoding.h"
#include "platform/headless/Harness.h"

namespace tv {

namespace {

// A missing value prints as null. Date-times become ISO text, so in the output they look the same
// as stored strings. The last line relies on LocalDateTime being the one alternative left, since
// std::get throws on any other.
JsonValue storeValue(const std::optional<StoreValue>& value) {
    if (!value) return nullptr;
    if (auto* s = std::get_if<std::string>(&*value)) return *s;
    if (auto* b = std::get_if<bool>(&*value)) return *b;
    if (auto* d = std::get_if<double>(&*value)) return jsonNumberValue(*d);
    return std::get<LocalDateTime>(*value).iso();
}

JsonValue event(const Event& e) {
    // Each line starts from the same pair, the kind of event and its virtual time in ms; the cases
    // add their own fields to it.
    auto head = [&](const char* ev) { return JsonValue{{"ev", ev}, {"t", e.t}}; };
    // Null when nobody has named the channel, so the key is still there for a reader that expects
    // it.
    JsonValue channel = e.channel ? JsonValue(*e.channel) : JsonValue(nullptr);
    JsonValue line;
    switch (e.kind) {
        case Event::Kind::Enter:
            line = head("enter");
            line["position"] = e.position;
            line["label"] = e.label;
            return line;
        case Event::Kind::Sound:
            // The duration carried by the event is not printed.
            line = head("sound");
            line["name"] = e.name;
            line["channel"] = channel;
            return line;
        case Event::Kind::Stop:
            // The event also carries the sound's name, but the line identifies the stop by channel
            // alone.
            line = head("stop");
            line["channel"] = channel;
            return line;
        case Event::Kind::Request:
            line = head("request");
            // The number to pass to Harness::reply or Harness::fail to settle this request.
            line["id"] = e.id;
            line["url"] =
                redactSecrets(e.url);  // addresses are printed without the passwords they may carry
            return line;
        case Event::Kind::Url:
            line = head("url");
            line["url"] = e.url;
            return line;
        case Event::Kind::Web:
            line = head("web");
            // One of the operations RecordingWebView reports: load, loadHtml, attach or detach.
            line["op"] = e.name;
            line["url"] = e.url;
            return line;
        case Event::Kind::Volume:
            line = head("volume");
            line["value"] = jsonNumberValue(e.value);
            return line;
        case Event::Kind::Exit:
            return head("exit");
    }
    // A kind without a case above comes out as an object with no fields, not even "ev".
    return JsonValue::object();
}

}  // namespace

std::string storeValueJson(const std::optional<StoreValue>& value) {
    return jsonText(storeValue(value));
}

std::string eventJson(const Event& e) { return jsonText(event(e)); }

std::string Harness::webViewsJson() {
    JsonValue views = JsonValue::array();
    // Views come oldest first and destroyed ones are skipped, so ids can have gaps: with the
    // second of three gone, the list shows 1 and 3.
    for (auto& view : headless_.webViews().views()) {
        Rect r = view->viewport();
        views.push_back({{"id", view->id()},
                         {"location", view->location()},
                         {"attached", view->attached()},
                         {"loading", view->loading()},
                         {"viewport",
                          {{"x", jsonNumberValue(r.x)},
                           {"y", jsonNumberValue(r.y)},
                           {"w", jsonNumberValue(r.w)},
                           {"h", jsonNumberValue(r.h)}}}});
    }
    return jsonText(views);
}

}  // namespace tv
