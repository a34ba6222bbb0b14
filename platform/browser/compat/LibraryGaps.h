#pragma once
// The few standard library pieces that emscripten's libc++ (LLVM 14) does not have yet and the
// game uses: three range algorithms and floating-point std::to_chars. Force-included into every
// file of the browser build; a newer libc++ has them and gets nothing from it. The pieces live in
// tv::compat (tested on the desktop against its own standard library); only that old libc++
// sees them under the standard names.
#ifdef __cplusplus
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>

namespace tv::compat {

struct FindIf {
    template <class Range, class Predicate, class Projection = std::identity>
    auto operator()(Range&& range, Predicate predicate, Projection projection = {}) const {
        auto it = std::begin(range);
        for (; it != std::end(range); ++it)
            if (std::invoke(predicate, std::invoke(projection, *it))) break;
        return it;
    }
};

struct Find {
    template <class Range, class T, class Projection = std::identity>
    auto operator()(Range&& range, const T& value, Projection projection = {}) const {
        return FindIf{}(
            range, [&value](const auto& v) { return v == value; }, projection);
    }
};

struct StableSort {
    template <class Range, class Compare = std::less<>, class Projection = std::identity>
    auto operator()(Range&& range, Compare compare = {}, Projection projection = {}) const {
        std::stable_sort(std::begin(range), std::end(range), [&](const auto& a, const auto& b) {
            return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
        });
        return std::end(range);
    }
};

inline bool readsBack(const char* text, double value) {
    return std::strtod(text, nullptr) == value;
}

inline std::to_chars_result copyOut(char* first, char* last, const char* text) {
    std::size_t n = std::strlen(text);
    if (std::size_t(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

// The fewest decimals that read back as the same number, in plain (never exponent) form.
inline std::to_chars_result shortestFixed(char* first, char* last, double value) {
    char text[400];
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (readsBack(text, value)) break;
    }
    return copyOut(first, last, text);
}

// The fewest significant digits that read back, in plain or exponent form, whichever is shorter
// (plain on a tie), as std::to_chars(first, last, value) writes it.
inline std::to_chars_result shortest(char* first, char* last, double value) {
    char general[64];
    int digits = 1;
    for (; digits <= 17; ++digits) {
        std::snprintf(general, sizeof general, "%.*e", digits - 1, value);
        if (readsBack(general, value)) break;
    }
    char fixed[400];
    std::to_chars_result plain = shortestFixed(fixed, fixed + sizeof fixed - 1, value);
    *plain.ptr = '\0';
    return copyOut(first, last, std::strlen(general) < std::strlen(fixed) ? general : fixed);
}

}  // namespace tv::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {
inline constexpr tv::compat::Find find{};
inline constexpr tv::compat::FindIf find_if{};
inline constexpr tv::compat::StableSort stable_sort{};
}  // namespace std::ranges

namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tv::compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::fixed) return tv::compat::shortestFixed(first, last, value);
    return tv::compat::shortest(first, last, value);
}
}  // namespace std

#endif
#endif
