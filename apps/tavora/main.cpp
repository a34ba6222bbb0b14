// Tavora on the desktop. Development options: --frames N stops after N display frames' time
// (1/60 s each), --screenshot FILE saves the last frame as a PNG; --draw-every-frame and
// --no-preload bring back the older loop, for measuring against it.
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
