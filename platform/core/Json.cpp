#include "platform/core/Json.h"

#include <cmath>
#include <cstdint>

namespace tv {

std::string jsonText(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

std::string jsonString(const std::string& text) { return jsonText(JsonValue(text)); }

JsonValue jsonNumberValue(double value) {
    if (!std::isfinite(value)) return nullptr;
    // Whole numbers print as integers ("3", not "3.0"), up to where doubles stay exact.
    if (value == std::floor(value) && std::fabs(value) < 9e15)
        return static_cast<std::int64_t>(value);
    return value;
}

std::string jsonNumber(double value) { return jsonText(jsonNumberValue(value)); }

}  // namespace tv
