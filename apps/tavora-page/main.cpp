// tavora-page: lays out and paints one web page for the game, in a process of its own, with its
// limits in place before it reads a byte of the game's (platform/sdl/page/PageRenderer.h).
// Arguments: the asset folder and the frame buffer's size ("2560x1600"); the pipe to the game is
// fd 3, the frame buffer fd 4.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/sdl/page/PageRenderer.h"
#include "platform/sdl/page/PageSandbox.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "tavora-page: started by the game only\n");
        return 2;
    }
    close_range(5, ~0U, 0);  // nothing of the game's but the pipe and the frame
    tv::page::RendererSetup setup;
    setup.assetDir = argv[1];
    if (std::sscanf(argv[2], "%dx%d", &setup.frameW, &setup.frameH) != 2) return 2;
    tv::page::SandboxLimits limits;
    limits.readableFolders = tv::page::fontFolders(setup.assetDir);
    tv::page::SandboxReport report = tv::page::enterSandbox(limits);
    if (!report.cpu || !report.noProcesses || report.landlockAbi == 0)
        std::fprintf(stderr, "tavora-page: limits in place: cpu %d, processes %d, landlock %d\n",
                     report.cpu, report.noProcesses, report.landlockAbi);
    return tv::page::runRenderer(setup);
}
