// The harness's reads as the automation driver prints them: the display tree, events and
// stored values as JSON.
#include "platform/core/Json.h"
#include "platform/core/TextBox.h"
#include "platform/core/UrlCoding.h"
#include "platform/headless/Harness.h"

namespace tv {

namespace {

const char* kindOf(const DisplayObject& o) {
    if (dynamic_cast<const Clip*>(&o)) return "clip";
    if (dynamic_cast<const TextBox*>(&o)) return "text";
    if (dynamic_cast<const Bitmap*>(&o)) return "bitmap";
    if (dynamic_cast<const RectShape*>(&o)) return "rect";
    if (dynamic_cast<const Container*>(&o)) return "container";
    return "object";
}

void treeOf(const DisplayObject& o, std::string& out) {
    Rect r = o.boundsIn(nullptr);
    out += "{\"name\":" + jsonString(o.name) + ",\"kind\":\"" + kindOf(o) + "\"";
    out += ",\"x\":" + jsonNumber(r.x) + ",\"y\":" + jsonNumber(r.y) + ",\"w\":" + jsonNumber(r.w) +
           ",\"h\":" + jsonNumber(r.h) + ",\"visible\":" + jsonBool(o.visible);
    if (o.alpha != 1) out += ",\"alpha\":" + jsonNumber(o.alpha);
    if (auto* clip = dynamic_cast<const Clip*>(&o))
        out += ",\"frame\":" + std::to_string(clip->currentFrame()) + ",\"label\":" + jsonString(clip->currentLabel());
    if (auto* box = dynamic_cast<const TextBox*>(&o)) out += ",\"text\":" + jsonString(box->displayText());
    if (auto* c = dynamic_cast<const Container*>(&o); c && c->numChildren()) {
        out += ",\"children\":[";
        bool first = true;
        for (auto& child : c->children()) {
            if (!first) out += ",";
            first = false;
            treeOf(*child, out);
        }
        out += "]";
    }
    out += "}";
}

}  // namespace

std::string displayTreeJson(const DisplayObject& root) {
    std::string out;
    treeOf(root, out);
    return out;
}

std::string storeValueJson(const std::optional<StoreValue>& value) {
    if (!value) return "null";
    if (auto* s = std::get_if<std::string>(&*value)) return jsonString(*s);
    if (auto* b = std::get_if<bool>(&*value)) return jsonBool(*b);
    if (auto* d = std::get_if<double>(&*value)) return jsonNumber(*d);
    return jsonString(std::get<LocalDateTime>(*value).iso());
}

std::string eventJson(const Event& e) {
    auto head = [&](const char* ev) { return std::string("{\"ev\":\"") + ev + "\",\"t\":" + std::to_string(e.t); };
    auto channel = [&] { return e.channel ? jsonString(*e.channel) : std::string("null"); };
    switch (e.kind) {
        case Event::Kind::Enter:
            return head("enter") + ",\"position\":" + std::to_string(e.position) + ",\"label\":" + jsonString(e.label) + "}";
        case Event::Kind::Sound: return head("sound") + ",\"name\":" + jsonString(e.name) + ",\"channel\":" + channel() + "}";
        case Event::Kind::Stop: return head("stop") + ",\"channel\":" + channel() + "}";
        case Event::Kind::Request:
            // Addresses are printed without the passwords they may carry.
            return head("request") + ",\"id\":" + std::to_string(e.id) + ",\"url\":" + jsonString(redactSecrets(e.url)) + "}";
        case Event::Kind::Url: return head("url") + ",\"url\":" + jsonString(e.url) + "}";
        case Event::Kind::Web: return head("web") + ",\"op\":" + jsonString(e.name) + ",\"url\":" + jsonString(e.url) + "}";
        case Event::Kind::Volume: return head("volume") + ",\"value\":" + jsonNumber(e.value) + "}";
        case Event::Kind::Exit: return head("exit") + "}";
    }
    return "{}";
}

std::string Harness::webViewsJson() {
    std::string out = "[";
    for (auto& view : headless_.webViews().views()) {
        Rect r = view->viewport();
        if (out.size() > 1) out += ",";
        out += "{\"id\":" + std::to_string(view->id()) + ",\"location\":" + jsonString(view->location()) +
               ",\"attached\":" + jsonBool(view->attached()) + ",\"loading\":" + jsonBool(view->loading()) +
               ",\"viewport\":{\"x\":" + jsonNumber(r.x) + ",\"y\":" + jsonNumber(r.y) +
               ",\"w\":" + jsonNumber(r.w) + ",\"h\":" + jsonNumber(r.h) + "}}";
    }
    return out + "]";
}

}  // namespace tv
