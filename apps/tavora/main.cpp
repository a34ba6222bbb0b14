// Tavora on the desktop. Development options: --frames N stops after N drawn frames,
// --screenshot FILE saves the last of them as a PNG.
#include <SDL.h>

#include <cstdio>

#include "app/GameEntry.h"
#include "platform/sdl/SdlApp.h"

int main(int argc, char** argv) {
    tv::SdlAppOptions options;
    std::string error;
    if (!tv::parseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tavora: %s\n", error.c_str());
        return 2;
    }
    tv::SdlApp app(options);
    if (!app.ready()) {
        std::fprintf(stderr, "tavora: %s\n", app.error().c_str());
        return 1;
    }
    tavora::registerAssets(app.runtime());
    tavora::startGame(app.runtime());
    return app.run();
}
