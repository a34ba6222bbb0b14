#include "platform/sdl/DesktopServices.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace tv {

std::int64_t SteadyClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

LocalDateTime SteadyClock::localNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    out.weekday = tm.tm_wday;
    return out;
}

MtRandom::MtRandom() {
    std::random_device device;
    engine_.seed((std::uint64_t(device()) << 32) ^ device());
}

double MtRandom::next() {
    // The top 53 bits as a fraction: uniform in [0, 1), never 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

std::optional<std::string> StdFiles::readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool linkSchemeAllowed(const std::string& url) {
    // Links only: nothing that would make the desktop open a local file or start a program.
    for (const char* scheme : {"http://", "https://", "mailto:", "market://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}

bool SdlUrlOpener::open(const std::string& url) {
    if (!linkSchemeAllowed(url)) {
        SDL_Log("not a link the app opens: %.40s", url.c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    SDL_Log("cannot open a link: %s", SDL_GetError());
    return false;
}

void SdlLifecycle::keepAwake(bool awake) {
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace tv
