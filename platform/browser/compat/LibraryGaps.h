#pragma once
// The few standard library pieces that emscripten's libc++ (LLVM 14) does not have yet and the
// game uses: two range algorithms and floating-point std::to_chars. Force-included into every
// file of the browser build; a newer libc++ has them and this adds nothing.
#ifdef __cplusplus
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {

struct TavoraFind {
    template <class Range, class T, class Projection = std::identity>
    auto operator()(Range&& range, const T& value, Projection projection = {}) const {
        auto it = std::begin(range);
        for (; it != std::end(range); ++it)
            if (std::invoke(projection, *it) == value) break;
        return it;
    }
};
inline constexpr TavoraFind find{};

struct TavoraStableSort {
    template <class Range, class Compare = std::less<>, class Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const {
        std::stable_sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
            return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
        });
        return std::end(range);
    }
};
inline constexpr TavoraStableSort stable_sort{};

}  // namespace std::ranges

namespace std {

namespace tavora_gaps {

inline bool readsBack(const char* text, double value) {
    return std::strtod(text, nullptr) == value;
}

inline to_chars_result copyOut(char* first, char* last, const char* text) {
    std::size_t n = std::strlen(text);
    if (std::size_t(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, errc{}};
}

// The fewest decimals that read back as the same number, in plain (never exponent) form.
inline to_chars_result shortestFixed(char* first, char* last, double value) {
    char text[400];
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (readsBack(text, value)) break;
    }
    return copyOut(first, last, text);
}

// The fewest significant digits that read back, in fixed or exponent form, whichever is shorter.
inline to_chars_result shortest(char* first, char* last, double value) {
    char general[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(general, sizeof general, "%.*g", digits, value);
        if (readsBack(general, value)) break;
    }
    char fixed[400];
    to_chars_result plain = shortestFixed(fixed, fixed + sizeof fixed - 1, value);
    *plain.ptr = '\0';
    bool exponent = std::strchr(general, 'e') != nullptr;
    return copyOut(first, last,
                   exponent && std::strlen(general) < std::strlen(fixed) ? general : fixed);
}

}  // namespace tavora_gaps

inline to_chars_result to_chars(char* first, char* last, double value) {
    return tavora_gaps::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::fixed) return tavora_gaps::shortestFixed(first, last, value);
    return tavora_gaps::shortest(first, last, value);
}

}  // namespace std

#endif
#endif
