// What a hostile page costs the game: for each page, the longest loop turn (deliver, pump, draw,
// as the game's loop turns them, drawing every frame as a moving ticker makes it) and the peak
// memory of the process, beside a bare SDL2 frame and a plain page measured in the same run.
// Each page runs in a process of its own, so that its peak memory is its own. Pages and
// pictures come from a loopback server over the real HTTP service.
#include <SDL.h>
#include <httplib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/platform/web/WebBenchSupport.h"
#include "platform/core/Stage.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/render/SdlCanvas.h"

using tvbench::greyPng;

namespace {

using Clock = std::chrono::steady_clock;

std::string plainPage() {
    std::string page = "<html><body><h1>Announcement</h1>";
    for (int i = 0; i < 10; ++i)
        page += "<p>Line " + std::to_string(i) + " of the page, with <b>bold</b> text.</p>";
    return page + "</body></html>";
}

// Boxes are added until the page reaches `bytes`, so it ends up a little longer. One box is 67
// bytes and the opening tags 12, so a request for 640 * 67 = 42,880 bytes stops at exactly 640
// boxes.
std::string floatsPage(std::size_t bytes) {
    std::string page = "<html><body>";
    while (page.size() < bytes)
        page += "<div style='float:left;width:30px;height:20px;margin:2px'>box</div>";
    return page + "</body></html>";
}

// Each paragraph takes 8 bytes, so a size buys far more elements here than in floatsPage:
// 2,000,000 bytes hold about 250,000 paragraphs.
std::string tinyParagraphs(std::size_t bytes) {
    std::string page = "<html><body>";
    while (page.size() < bytes) page += "<p>a</p>";
    return page + "</body></html>";
}

// Every twentieth cell closes its row and opens the next: 1300 cells make 65 full rows, and the
// last row opened stays empty.
std::string table(int cells) {
    std::string page = "<table><tr>";
    for (int i = 0; i < cells; ++i) page += i % 20 == 19 ? "<td>c</td></tr><tr>" : "<td>c</td>";
    return page + "</tr></table>";
}

// The number in the query gives each picture an address of its own, while the server matches the
// path alone and answers them all from one handler. The 40 x 40 box is the size on the page,
// whatever the picture's own.
std::string picturesPage(int count, const std::string& path) {
    std::string page = "<html><body><p>Pictures</p>";
    for (int i = 0; i < count; ++i)
        page += "<img src='" + path + "?n=" + std::to_string(i) + "' width='40' height='40'>";
    return page + "</body></html>";
}

struct Pages {
    std::string png12k, png4k, png1k;
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'>"
        "<rect width='12000' height='12000'/></svg>";
};

// inChild sends this through a pipe as raw bytes, so it must hold no pointer, std::string or other
// owner of memory: the parent would receive an address from a process that has ended.
struct Result {
    double worstTurnMs = 0;
    double loadMs = 0;  // from the load to its word
    // As getrusage gives it on Linux, in kilobytes.
    long peakKb = 0;
    // A longer text is cut to 63 characters and its ending zero.
    char outcome[64] = {};
};

// One page in this process: its server, the HTTP service, a view drawn every turn.
Result measure(const std::function<void(httplib::Server&)>& serve, const std::string& path,
               bool bare) {
    httplib::Server server;
    serve(server);
    // Binding comes before the thread starts because the port, picked by the system, is needed
    // below for the allowed host and the page's address.
    int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until server.stop(), hence the thread; the loop after it holds back
    // the first request until the server is accepting.
    std::thread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Result result;
    {
        // The renderer draws into this surface in memory, with no window, so a turn's time holds
        // the drawing itself and no wait for a display.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        auto canvas = std::make_unique<tv::SdlCanvas>(renderer, TAVORA_BENCH_ASSET_DIR);
        tv::CurlHttp http;
        tvbench::NoLinks links;
        auto views =
            std::make_unique<tv::SdlWebViews>(http, links, renderer, TAVORA_BENCH_ASSET_DIR);
        views->setAllowedHosts(tv::AllowedHosts("127.0.0.1:" + std::to_string(port)));
        tv::Stage stage;
        // Both callbacks write here by reference, so it has to outlive the view. It keeps this
        // first value if neither has run when the loop gives up.
        std::string word = "still loading";
        auto view = std::static_pointer_cast<tv::SdlWebView>(views->create());
        view->setViewport({22, 13, 924, 718});
        view->onComplete = [&] { word = "shown"; };
        view->onError = [&](const std::string& why) { word = "error: " + why; };
        view->attach();
        auto start = Clock::now();
        if (!bare) view->load("http://127.0.0.1:" + std::to_string(port) + path);
        int turnsAfter = 0;
        // Thirty turns follow the end of loading, so that the first drawings of the finished page
        // count towards the worst turn. The 60 seconds are checked between turns only: one long
        // turn is still measured whole.
        while (turnsAfter < 30 && Clock::now() - start < std::chrono::seconds(60)) {
            auto turn = Clock::now();
            http.deliver();
            views->pump();
            canvas->beginFrame();
            views->draw(*canvas, stage);
            SDL_RenderPresent(renderer);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - turn).count();
            result.worstTurnMs = std::max(result.worstTurnMs, ms);
            // Only the first turn that finds loading over sets loadMs; after a timeout it stays 0.
            // The bare case counts from its first turn.
            if (bare || !view->loading()) {
                if (turnsAfter++ == 0)
                    result.loadMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            // Outside the measured turn, this pause leaves time to the server's thread, which
            // shares the process.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::snprintf(result.outcome, sizeof result.outcome, "%s", bare ? "no page" : word.c_str());
        // The view goes before its owner, and all that draws goes before the renderer, since
        // SDL_DestroyRenderer also frees the renderer's textures.
        view.reset();
        views.reset();
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // ru_maxrss is a high-water mark, so reading it after the teardown still gives the peak. The
    // server's own memory is included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    result.peakKb = usage.ru_maxrss;
    // stop() makes listen_after_bind return, which lets join() finish; destroying a thread not yet
    // joined would end the process.
    server.stop();
    listening.join();
    return result;
}

}  // namespace

int main() {
    // Everything is made before the first process starts, so that no child pays for another's.
    auto pages = std::make_shared<Pages>();
    pages->png12k = greyPng(12000, 12000);
    pages->png4k = greyPng(4096, 4096);
    pages->png1k = greyPng(1024, 1024);
    // Body and type are captured by value at both levels, as the handler runs long after this call
    // has returned. The pattern answers whatever path is asked for.
    auto fixed = [](std::string body, std::string type) {
        return [body, type](httplib::Server& s) {
            s.Get(".*", [body, type](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, type);
            });
        };
    };
    auto withPicture = [](std::string page, std::string picture, std::string type) {
        return [page, picture, type](httplib::Server& s) {
            s.Get("/page", [page](const httplib::Request&, httplib::Response& res) {
                res.set_content(page, "text/html");
            });
            s.Get("/picture", [picture, type](const httplib::Request&, httplib::Response& res) {
                res.set_content(picture, type);
            });
        };
    };
    // Sent in chunks, the body announces no length. `offset` counts the bytes already given, so it
    // would stop at 4 GiB, after 65,536 chunks of 64 KiB.
    auto endless = [](httplib::Server& s) {
        s.Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/html",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 static const std::string chunk(64 * 1024, 'x');
                                                 if (offset >= 4096ull * 1024 * 1024)
                                                     return sink.done(), true;
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
    };
    // The defaults let most rows below give just a name and a server set-up.
    struct Case {
        const char* name;
        std::function<void(httplib::Server&)> serve;
        std::string path = "/page";
        bool bare = false;
    };
    std::vector<Case> cases = {
        {"bare SDL2 frame, no page (baseline)", fixed("", "text/html"), "/page", true},
        {"plain page, ten paragraphs (baseline)", fixed(plainPage(), "text/html")},
        {"1.3 MB of floated boxes", fixed(floatsPage(1'300'000), "text/html")},
        {"tiny paragraphs, just under 8 MiB", fixed(tinyParagraphs(8'300'000), "text/html")},
        {"tiny paragraphs, just under 2 MiB", fixed(tinyParagraphs(2'000'000), "text/html")},
        {"640 floated boxes (within the bound)", fixed(floatsPage(640 * 67), "text/html")},
        {"2600 tiny paragraphs (within the bound)", fixed(tinyParagraphs(2600 * 8), "text/html")},
        {"a table of 1300 cells (within the bound)", fixed(table(1300), "text/html")},
        {"one word of 1,000,000 letters", fixed("<p>" + std::string(1'000'000, 'w'), "text/html")},
        {"a body that never ends", endless},
        {"PNG 12000x12000 (560 KB)",
         withPicture(picturesPage(1, "/picture"), pages->png12k, "image/png")},
        {"SVG of 12000x12000 (122 bytes)",
         withPicture(picturesPage(1, "/picture"), pages->svg, "image/svg+xml")},
        {"twenty PNGs of 4096x4096",
         withPicture(picturesPage(20, "/picture"), pages->png4k, "image/png")},
        {"fourteen PNGs of 1024x1024 (past the bound)",
         withPicture(picturesPage(14, "/picture"), pages->png1k, "image/png")},
    };
    std::printf("%-40s %12s %14s %10s  %s\n", "page", "load (ms)", "worst turn", "peak MB",
                "outcome");
    for (const Case& c : cases) {
        // The server's thread starts inside measure, thus in the child, and inChild waits for that
        // child before the next case. A crash costs one row, printed with zeros.
        Result r = tvbench::inChild<Result>([&] { return measure(c.serve, c.path, c.bare); });
        std::printf("%-40s %12.0f %11.1f ms %10.0f  %s\n", c.name, r.loadMs, r.worstTurnMs,
                    double(r.peakKb) / 1024, r.outcome);
        // Shows each row as soon as it is measured, even when the output goes to a file.
        std::fflush(stdout);
    }
    return 0;
}
