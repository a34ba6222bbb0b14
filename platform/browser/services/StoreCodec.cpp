/*
 * Converts between the browser's kept JSON text and the game's maps of stores and secrets. Reading
 * goes through valueFrom and numberFrom, writing through valueJson and numberJson, and the two
 * directions must stay mirrored: a type tag written by one and not known to the other is dropped
 * on the next read. Parts of the wrong shape are skipped one at a time, so the rest of the text
 * still loads.
 */
#include "platform/browser/services/StoreCodec.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tv::browser {

using Json = nlohmann::json;

namespace {

// JSON numbers have no NaN or infinity, and the library would write them as null, which numberFrom
// could not read back.
Json numberJson(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    return d;
}

// Integers count as numbers here, so 2 reads as 2.0; a text other than the three special ones
// gives no value.
std::optional<double> numberFrom(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
    return std::nullopt;
}

Json valueJson(const StoreValue& value) {
    struct Encode {
        Json operator()(const std::string& s) const { return Json::array({"text", s}); }
        Json operator()(bool b) const { return Json::array({"flag", b}); }
        Json operator()(double d) const { return Json::array({"number", numberJson(d)}); }
        Json operator()(const LocalDateTime& t) const {
            return Json::array({"datetime", dateTimeText(t)});
        }
    };
    // The visit picks the overload by the type held, so a new alternative in StoreValue needs its
    // own overload before this compiles.
    return std::visit(Encode{}, value);
}

std::optional<StoreValue> valueFrom(const Json& pair) {
    // These shape checks must come first: get_ref throws when the element is not a string.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) return std::nullopt;
    const std::string& type = pair[0].get_ref<const std::string&>();
    const Json& v = pair[1];
    if (type == "text" && v.is_string()) return StoreValue(v.get<std::string>());
    if (type == "flag" && v.is_boolean()) return StoreValue(v.get<bool>());
    if (type == "number") {
        if (auto d = numberFrom(v)) return StoreValue(*d);
    }
    if (type == "datetime" && v.is_string()) {
        if (auto t = parseDateTime(v.get<std::string>())) return StoreValue(*t);
    }
    return std::nullopt;
}

}  // namespace

StoreSnapshot parseSnapshot(const std::string& json) {
    StoreSnapshot snapshot;
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // ends at the next test.
    Json root = Json::parse(json, nullptr, false);
    if (!root.is_object()) return snapshot;
    if (auto stores = root.find("stores"); stores != root.end() && stores->is_object()) {
        for (auto& [name, entries] : stores->items()) {
            if (!entries.is_object()) continue;
            // Creates the store before its values are read, so a store whose values are all
            // unreadable is still present, but empty.
            StoreValues& values = snapshot.stores[name];
            for (auto& [key, pair] : entries.items())
                if (auto value = valueFrom(pair)) values[key] = std::move(*value);
        }
    }
    if (auto secrets = root.find("secrets"); secrets != root.end() && secrets->is_object()) {
        for (auto& [key, secret] : secrets->items())
            if (secret.is_string()) snapshot.secrets[key] = secret.get<std::string>();
    }
    return snapshot;
}

std::string commitJson(const std::string& store, const StoreValues& values,
                       const std::set<std::string>& changed) {
    Json put = Json::object();
    Json remove = Json::array();
    // With values {a: 2.5} and changed {a, b}, a goes into put as ["number", 2.5] and b, having no
    // value, into remove.
    for (const std::string& key : changed) {
        auto it = values.find(key);
        if (it == values.end())
            remove.push_back(key);
        else
            put[key] = valueJson(it->second);
    }
    Json commit = {{"store", store}, {"put", std::move(put)}, {"remove", std::move(remove)}};
    // Bytes that are not UTF-8 cannot be JSON text: they are kept as U+FFFD.
    return commit.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tv::browser
