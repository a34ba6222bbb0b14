/*
 * Backs the clock, random, file, link and lifecycle services with the standard library and SDL.
 * Elapsed time comes from the steady clock, so changes to the system's time do not move it, while
 * localNow() asks the system for the date. SdlUrlOpener::open() checks linkSchemeAllowed() before
 * SDL sees an address.
 */
#include "platform/sdl/DesktopServices.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

namespace tv {

std::int64_t SteadyClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

LocalDateTime SteadyClock::localNow() { return systemLocalNow(); }

MtRandom::MtRandom() {
    std::random_device device;
    // Two draws fill the upper and lower halves of the 64-bit seed.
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
    // An empty file passes this check and gives an empty string, unlike one that cannot be opened,
    // which gives nullopt.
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
