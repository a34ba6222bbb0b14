#pragma once
// JSON for the automation driver and the fields it reads, written with nlohmann-json: escaped
// strings, plain numbers, and the values the driver's lines are made of.
#include <nlohmann/json.hpp>
#include <string>

namespace tv {

// Members keep the order they were added in, as the driver's lines show them.
using JsonValue = nlohmann::ordered_json;

// One line of JSON. Bytes that are not valid UTF-8 become U+FFFD, so the output is always valid.
std::string jsonText(const JsonValue& value);
// A JSON string literal.
std::string jsonString(const std::string& text);
// A number: integral values without a fraction; NaN and infinities as null.
JsonValue jsonNumberValue(double value);
std::string jsonNumber(double value);
inline std::string jsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace tv
