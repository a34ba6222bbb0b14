#pragma once
// Text handed over by the browser glue: the glue says its length in bytes, then copies it into
// memory the C++ side owns (the glue never allocates in the module's memory).
#include <string>

namespace tv::browser {

inline std::string takeJsText(int (*size)(), void (*copy)(char*)) {
    int n = size();
    if (n <= 0) return {};
    std::string text(std::size_t(n), '\0');
    copy(text.data());
    return text;
}

}  // namespace tv::browser
