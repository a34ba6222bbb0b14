// The yardstick: the least an SDL2 game of this kind does. A window and a renderer made as the
// game makes them, SDL2_ttf with one line of text, SDL2_mixer opened, one PNG; every frame the
// same still picture, drawn and presented, paced by vsync or, without it, to 60 frames a second.
//
//   tavora_bare_sdl ASSET_DIR SECONDS
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavora_bare_sdl ASSET_DIR SECONDS\n");
        return 2;
    }
    const std::string assets = argv[1];
    // "2.5" becomes 2500 ms. Text that is not a number gives 0, so the loop below ends before
    // drawing a frame.
    const Uint32 runMs = Uint32(std::atof(argv[2]) * 1000);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    // Initialised apart from video, and its result is not checked, so a machine without sound can
    // still run the measurement.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    bool mixer = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer with vsync can be made.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) return 1;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Vsync was only requested, so the renderer is asked whether it was granted; this decides who
    // paces the loop.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    SDL_Texture* picture = IMG_LoadTexture(renderer, (assets + "/img/bg_login.png").c_str());
    SDL_Texture* text = nullptr;
    if (TTF_Font* font = TTF_OpenFont((assets + "/fonts/Andika-Regular.ttf").c_str(), 32)) {
        if (SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, "Sign in to play", SDL_Color{40, 50, 90, 255})) {
            // The line is rendered once and kept as a texture, so the surface and the font can be
            // released before the loop.
            text = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(font);
    }

    // Unsigned subtraction from this start stays right even if the tick counter wraps.
    const Uint32 start = SDL_GetTicks();
    bool quit = false;
    while (!quit && SDL_GetTicks() - start < runMs) {
        Uint32 frameStart = SDL_GetTicks();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        if (text) {
            int w = 0, h = 0;
            SDL_QueryTexture(text, nullptr, nullptr, &w, &h);
            // 512 is half the 1024 width: a text 240 wide starts at x = 392.
            SDL_Rect at{512 - w / 2, 180, w, h};
            SDL_RenderCopy(renderer, text, nullptr, &at);
        }
        SDL_RenderPresent(renderer);
        Uint32 spent = SDL_GetTicks() - frameStart;
        // A frame that took 5 ms waits 11 more. Testing for less than 16 first keeps the unsigned
        // subtraction from wrapping into a huge delay.
        if (!vsync && spent < 16) SDL_Delay(16 - spent);
    }
    // Textures belong to the renderer, so they are destroyed before it.
    if (text) SDL_DestroyTexture(text);
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (mixer) Mix_CloseAudio();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
