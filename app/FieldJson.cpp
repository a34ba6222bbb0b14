// The root's fields as JSON, for the automation driver's "get FIELD".
#include <functional>
#include <map>

#include "app/AppRoot.h"
#include "platform/core/Json.h"

namespace tavora {

namespace {

// Keys and sound names below are joined by hand, so text that comes from fields goes through here
// to become a valid JSON string.
std::string quote(const std::string& s) { return tv::jsonString(s); }
std::string json(int v) { return std::to_string(v); }
// Without this overload a bool would promote to int and print as 1 or 0.
std::string json(bool v) { return tv::jsonBool(v); }
std::string json(double v) { return tv::jsonNumber(v); }
std::string json(const std::string& v) { return quote(v); }
// An unset optional gives null, while a set but empty string gives "", so a reader can tell the
// two apart.
std::string json(const std::optional<std::string>& v) { return v ? quote(*v) : "null"; }
// Must stay below the scalar overloads: a call with int or std::string elements finds only the
// json functions declared before this point.
template <class T>
std::string json(const std::vector<T>& list) {
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The comma goes before each element but the first, so {3, 7} gives [3,7] and an empty
        // list gives [].
        if (i) out += ',';
        out += json(list[i]);
    }
    return out + "]";
}
// A field that holds no channel gives null; a channel that has ended or is silent still gives an
// object, with its own playing value.
std::string json(const tv::ChannelPtr& c) {
    if (!c) return "null";
    return "{\"sound\":" + quote(c->sound()) + ",\"playing\":" + json(c->playing()) + "}";
}
// A timer with 3 of 60 ticks done gives {"running":true,"currentCount":3,"repeatCount":60}; a
// field without a timer gives null.
std::string json(const tv::TimerPtr& t) {
    if (!t) return "null";
    return "{\"running\":" + json(t->running()) + ",\"currentCount\":" + json(t->currentCount()) +
           ",\"repeatCount\":" + json(t->repeatCount()) + "}";
}

}  // namespace

// Looks the name up in a table of small readers and runs the one that matches. An unlisted name
// gives nullopt, which differs from the text "null" of a listed field that is empty. A new field
// of the root stays unknown to the driver until it gets an entry here.
std::optional<std::string> AppRoot::fieldJson(const std::string& name) const {
    // Built anew on each call because the readers hold this object's pointer; a static table would
    // stay bound to the first root that asked.
    const std::map<std::string, std::function<std::string()>> fields = {
        {"countScore", [&] { return json(countScore); }},
        {"perCategaryScore", [&] { return json(perCategaryScore); }},
        {"nextQusLable", [&] { return json(nextQusLable); }},
        {"shuffledLetters", [&] { return json(shuffledLetters); }},
        {"letters", [&] { return json(letters); }},
        {"emptySlots", [&] { return json(emptySlots); }},
        {"randomPos", [&] { return json(randomPos); }},
        {"actualSlot", [&] { return json(actualSlot); }},
        {"inTimeset", [&] { return json(inTimeset); }},
        {"fl_SecondsToCountDown", [&] { return json(fl_SecondsToCountDown); }},
        {"fl_CountDownTimerInstance", [&] { return json(fl_CountDownTimerInstance); }},
        {"tweenSecond", [&] { return json(tweenSecond); }},
        {"tweenfinish", [&] { return json(tweenfinish); }},
        {"trainingFlag", [&] { return json(trainingFlag); }},
        {"rendomflag", [&] { return json(rendomflag); }},
        {"timerSet", [&] { return json(timerSet); }},
        {"speakerFlag", [&] { return json(speakerFlag); }},
        {"tileWordsFlag", [&] { return json(tileWordsFlag); }},
        {"progressFlag", [&] { return json(progressFlag); }},
        {"missedFirstFlag", [&] { return json(missedFirstFlag); }},
        {"missedThisRound", [&] { return json(missedThisRound); }},
        {"wrongDropsThisRound", [&] { return json(wrongDropsThisRound); }},
        {"Snd", [&] { return json(Snd); }},
        {"Sndnew", [&] { return json(Sndnew); }},
        {"VelcroSnd", [&] { return json(VelcroSnd); }},
        {"WordSnd", [&] { return json(WordSnd); }},
        {"ClockSound", [&] { return json(ClockSound); }},
        {"TimeOverSound", [&] { return json(TimeOverSound); }},
        {"fl_SecondsToCountDown_datanew", [&] { return json(fl_SecondsToCountDown_datanew); }},
        {"fl_CountDownTimerInstance_datanew",
         [&] { return json(fl_CountDownTimerInstance_datanew); }},
        {"sessionlength", [&] { return json(sessionlength); }},
        {"strURL", [&] { return json(strURL); }},
        {"strURL1", [&] { return json(strURL1); }},
        {"MessageXML",
         [&] { return MessageXML ? std::string("\"document\"") : std::string("null"); }},
        {"isSignout", [&] { return json(isSignout); }},
        {"strUDID", [&] { return json(strUDID); }},
        {"DeviceTokenUDID", [&] { return json(DeviceTokenUDID); }},
        {"DeviceOSPlateform", [&] { return json(DeviceOSPlateform); }},
        {"DeviceOSVersion", [&] { return json(DeviceOSVersion); }},
        {"DeviceProductName", [&] { return json(DeviceProductName); }},
        {"lat", [&] { return json(lat); }},
        {"lon", [&] { return json(lon); }},
        {"strHardwareAddress", [&] { return json(strHardwareAddress); }},
        {"popupcheck", [&] { return json(popupcheck); }},
        {"randomArray", [&] { return json(randomArray); }},
        {"webView",
         [&] {
             // A view that exists but is detached still reports its location, with shown set to
             // false.
             return webView ? "{\"location\":" + quote(webView->location()) +
                                  ",\"shown\":" + json(webView->attached()) + "}"
                            : std::string("null");
         }},
        {"currentFrame", [&] { return json(currentFrame()); }},
        {"currentLabel", [&] { return json(labelOfPosition(currentFrame())); }},
    };
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    // Only the chosen reader runs, so the other fields are not touched or formatted.
    return it->second();
}

}  // namespace tavora
