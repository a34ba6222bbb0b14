#pragma once
// Just enough JSON writing for the automation driver and the fields it reads: escaped strings
// and plain numbers.
#include <string>

namespace tv {

// A JSON string literal. Control characters are escaped and bytes that are not valid UTF-8
// become U+FFFD, so the output is always valid JSON.
std::string jsonString(const std::string& text);
// Integral values without a fraction; NaN and infinities as null.
std::string jsonNumber(double value);
inline std::string jsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace tv
