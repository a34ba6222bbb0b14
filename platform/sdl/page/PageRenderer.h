#pragma once
// The page renderer's side (tavora-page): one page laid out, decoded and painted by the desktop's
// page engine (SdlWebView) into the frame buffer it shares with the game, driven by the game's
// messages. Every byte it shows comes through the game: it asks for the page and its pictures
// (Fetch) and for any other page (LinkWanted); the game decides.
#include <string>

namespace tv::page {

struct RendererSetup {
    int pipe = 3;                // to and from the game
    int frameFd = 4;             // the shared frame buffer
    int frameW = 0, frameH = 0;  // its size in pixels (ARGB, rows of frameW)
    std::string assetDir;
};

// Runs until the game closes the pipe or breaks the talk; the exit status.
int runRenderer(const RendererSetup& setup);

}  // namespace tv::page
