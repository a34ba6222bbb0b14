#pragma once
// How the browser's stores cross between the game and IndexedDB: as JSON text. A value is a pair
// [type, value]: ["text", "..."], ["flag", true], ["number", 2.5] (NaN and the infinities as
// the texts "nan", "inf", "-inf"), ["datetime", "2026-03-07T14:05:09.120"], the types and the
// date's text as the desktop's store keeps them. Pure C++, so it is tested on the desktop.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/services/Store.h"

namespace tv::browser {

using StoreValues = std::map<std::string, StoreValue>;

// Everything the browser kept, as read before the game starts.
struct StoreSnapshot {
    std::map<std::string, StoreValues> stores;
    std::map<std::string, std::string> secrets;
};

// Reads {"stores": {name: {key: [type, value]}}, "secrets": {key: secret}}. Text that is not
// JSON gives an empty snapshot; a value that cannot be read (a type this version does not know,
// a damaged date) is left out, so that key starts from its default.
StoreSnapshot parseSnapshot(const std::string& json);

// One commit: {"store": name, "put": {key: [type, value]}, "remove": [key, ...]}, the keys of
// `changed` that are in `values` put, the others removed.
std::string commitJson(const std::string& store, const StoreValues& values,
                       const std::set<std::string>& changed);

}  // namespace tv::browser
