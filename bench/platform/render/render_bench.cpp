// One frame of a question-like screen in SDL's software renderer: a full-stage backdrop, 29 word
// tiles and 20 text boxes (50 objects), as the headless screenshots and a GPU-less desktop draw it.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Stage.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace fs = std::filesystem;

namespace {

// Writes a colour gradient as a PNG. With `soft` the picture also fades towards the bottom, so
// that drawing it needs blending.
void writePng(const fs::path& file, int w, int h, bool soft) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer arithmetic: in a 64-pixel-high tile the top row gets 255 and the last one
            // 255 - 200 * 63 / 64 = 59.
            Uint8 a = soft ? Uint8(255 - 200 * y / h) : 255;
            // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels
            // rather than w.
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, Uint8(x * 255 / w), Uint8(y * 255 / h), 180, a);
        }
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

// A temporary asset directory that lives as long as this object. It must be created before the
// canvas that is given its path, and outlive it.
struct Assets {
    fs::path dir;
    Assets() {
        std::string pattern = (fs::temp_directory_path() / "tavora-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string.
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir / "img");
        fs::create_directories(dir / "fonts");
        writePng(dir / "img" / "backdrop.png", 1024, 768, false);
        writePng(dir / "img" / "tile.png", 160, 64, true);
        for (const char* face : {"Andika-Regular.ttf", "Andika-Bold.ttf"})
            fs::copy_file(fs::path(TAVORA_BENCH_FONT_DIR) / face, dir / "fonts" / face,
                          fs::copy_options::overwrite_existing);
    }
    ~Assets() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// buildScene() indexes this with 0 to 19, so it must keep at least 20 entries.
const char* kWords[] = {"The",    "cat", "sat", "on",   "the",   "mat.", "A",
                        "dog",    "ran", "to",  "park", "We",    "like", "red",
                        "apples", "Sun", "is",  "hot",  "Birds", "sing."};

// Lays tiles out six to a row: tile 28 is in column 4 of row 4, at (680, 520). `texts` receives
// plain pointers, usable only while the stage keeps the boxes alive.
void buildScene(tv::Stage& stage, std::vector<tv::TextBox*>& texts) {
    stage.addChild(std::make_shared<tv::Bitmap>("backdrop", "backdrop", tv::Size{1024, 768}));
    for (int i = 0; i < 29; ++i) {
        auto tile = std::make_shared<tv::Bitmap>("tile", "tile", tv::Size{160, 64});
        tile->x = 20 + (i % 6) * 165, tile->y = 40 + (i / 6) * 120;
        // Cycles through -6, -3, 0, 3 and 6, so four tiles in five are drawn rotated.
        tile->rotation = (i % 5) * 3 - 6;
        tile->alpha = i % 4 == 0 ? 0.7 : 1;
        stage.addChild(tile);
    }
    for (int i = 0; i < 20; ++i) {
        auto text = std::make_shared<tv::TextBox>("word", tv::Size{150, 50});
        text->format.size = 32;
        text->format.align = tv::TextAlign::Center;
        // The same grid shifted by (5, 10), which puts each word over one of the first 20 tiles.
        text->x = 25 + (i % 6) * 165, text->y = 50 + (i / 6) * 120;
        text->setText(kWords[i]);
        texts.push_back(text.get());
        stage.addChild(text);
    }
}

void renderFrames(benchmark::State& state, int width, int height, bool newWords) {
    Assets assets;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The inner block destroys the canvas and stage before the renderer they draw with is
    // destroyed.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        tv::SdlCanvas canvas(renderer, assets.dir.string());
        tv::Stage stage;
        stage.setWindowSize(width, height);
        std::vector<tv::TextBox*> texts;
        buildScene(stage, texts);
        canvas.beginFrame();
        stage.renderAll(canvas);  // images loaded, text drawn once
        long frame = 0;
        for (auto _ : state) {
            // Changes one box per frame, in turn: frame 23 puts "word 23" in box 3. The number
            // keeps growing, so the text is new each time.
            if (newWords) texts[std::size_t(frame % 20)]->setText("word " + std::to_string(frame));
            canvas.beginFrame();
            stage.renderAll(canvas);
            // SDL may queue draw calls; flushing makes the drawing happen inside the timed loop,
            // as nothing is presented here.
            SDL_RenderFlush(renderer);
            ++frame;
        }
        state.counters["fps"] =
            benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_Frame50Objects_1024x768(benchmark::State& s) { renderFrames(s, 1024, 768, false); }
// The same scene over about 2.4 times as many pixels, which shows how the cost grows with output
// size.
void BM_Frame50Objects_1600x1200(benchmark::State& s) { renderFrames(s, 1600, 1200, false); }
void BM_Frame50Objects_OneNewWordAFrame(benchmark::State& s) { renderFrames(s, 1024, 768, true); }

BENCHMARK(BM_Frame50Objects_1024x768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame50Objects_1600x1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame50Objects_OneNewWordAFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
