// Importing a photo as the grown-up's editor does: decode, turn, preview, then the frame's
// picture at twice the design size, kept as a JPEG under 250 KB. A 12-megapixel camera JPEG
// (made here, photo-like: gradients and grain) beside the baseline of a small PNG through the
// same stack. Each run is a child process, so its peak memory is its own; "added" is the peak
// over what the process held before the import began.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/sdl/render/RuntimeImages.h"
#include "platform/sdl/render/SdlPictures.h"

using namespace tv;

namespace {

constexpr int kRuns = 5;

Bytes photo(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            unsigned grain = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 27;
            row[x * 3] = Uint8((x / 9 + grain) & 0xFF);
            row[x * 3 + 1] = Uint8((y / 7 + grain * 2) & 0xFF);
            row[x * 3 + 2] = Uint8(((x + y) / 13) & 0xFF);
        }
    }
    Bytes out(std::size_t(w) * std::size_t(h) * 4 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 92) : IMG_SavePNG_RW(s, rw, 0);
    out.resize(rc == 0 ? std::size_t(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Result {
    double ms = 0;
    double addedMb = 0;
    std::size_t keptBytes = 0;
};

// One import in a child process: its time, and its peak over what it held before.
Result importOnce(const Bytes& file) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        RuntimeImages images;
        SdlPictureImport import(images);
        long before = residentKb();
        auto started = std::chrono::steady_clock::now();
        auto opened = import.openNow(file);
        std::optional<Bytes> kept;
        if (opened) {
            double w = opened->pixels.w, h = opened->pixels.h;
            kept = import.finishNow(*opened, {w * 0.1, h * 0.1, w * 0.8, h * 0.8}, 1280, 960);
        }
        Result r;
        r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                   .count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        r.addedMb = double(usage.ru_maxrss - before) / 1024;
        r.keptBytes = kept ? kept->size() : 0;
        [[maybe_unused]] auto n = write(pipeFds[1], &r, sizeof r);
        _exit(0);
    }
    close(pipeFds[1]);
    Result r;
    [[maybe_unused]] auto n = read(pipeFds[0], &r, sizeof r);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return r;
}

Result bestOf(const Bytes& file) {
    Result best{1e12, 0, 0};
    for (int i = 0; i < kRuns; ++i) {
        Result r = importOnce(file);
        best.ms = std::min(best.ms, r.ms);
        best.addedMb = std::max(best.addedMb, r.addedMb);
        best.keptBytes = r.keptBytes;
    }
    return best;
}

}  // namespace

int main() {
    Bytes small = photo(320, 240, false), camera = photo(4000, 3000, true);
    std::printf("photo import on the desktop, best time of %d runs, largest peak added\n", kRuns);
    std::printf("%-34s %10s %12s %16s %12s\n", "file", "bytes", "import (ms)", "peak added (MB)",
                "kept bytes");
    const std::pair<const char*, const Bytes*> cases[] = {
        {"baseline: 320x240 PNG", &small}, {"12-megapixel JPEG (4000x3000)", &camera}};
    for (const auto& [name, file] : cases) {
        Result r = bestOf(*file);
        std::printf("%-34s %10zu %12.1f %16.1f %12zu\n", name, file->size(), r.ms, r.addedMb,
                    r.keptBytes);
    }
    return 0;
}
