#include <cstdio>
#include <cstdlib>

#include "platform/services/Clock.h"
#include "platform/services/Store.h"

namespace tv {

std::string LocalDateTime::iso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<std::string> Store::readText(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? "true" : "false";
    if (auto* d = std::get_if<double>(&*v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return std::string(buf);
    }
    return std::get<LocalDateTime>(*v).iso();
}

std::optional<bool> Store::readFlag(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    if (auto* s = std::get_if<std::string>(&*v)) return *s == "true";
    if (auto* d = std::get_if<double>(&*v)) return *d != 0;
    return std::nullopt;
}

std::optional<double> Store::readNumber(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    if (auto* s = std::get_if<std::string>(&*v)) {
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        if (end && *end == 0 && !s->empty()) return d;
    }
    return std::nullopt;
}

}  // namespace tv
