// What a hostile page costs the game now that its page lives in a renderer process: for each
// page, in the real view in a real window (run it under Xvfb; without a display it draws on SDL's
// offscreen driver), after thirty turns of the window alone, the game loop's worst turn while the
// page loads, scrolls (a wheel notch a
// turn for 90 turns) and is closed, the turn that closes it, and the peak memory of the game and
// of its renderer, beside a bare SDL2 window and a plain page of the same run. Each page runs in
// a process of its own, so that its peaks are its own; pages and pictures come from a loopback
// server (in a process of its own too) over the real HTTP service, from the maker's host unless
// the case says otherwise.
#include <SDL.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/platform/web/WebBenchSupport.h"
#include "platform/core/Stage.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/page/PageView.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace {

using Clock = std::chrono::steady_clock;
using Files = std::map<std::string, std::pair<std::string, std::string>>;  // path: body, type

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long highWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Result {
    double worstLoadMs = 0, worstScrollMs = 0, closeMs = 0, loadMs = 0;
    long gameKb = 0, rendererKb = 0;
    char outcome[64] = {};
};

std::string html(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// One page: its server, the HTTP service, the real window and the view, drawn every turn.
// The server in a process of its own, so that the game's peak is the game's alone; its port.
// `files` are made once the port is known (a page may name another host of the same server).
pid_t serve(const std::function<Files(int port)>& files, int& port) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        httplib::Server server;
        int bound = server.bind_to_any_port("127.0.0.1");
        for (const auto& [at, file] : files(bound))
            server.Get(at, [file = file](const httplib::Request&, httplib::Response& res) {
                res.set_content(file.first, file.second);
            });
        if (write(fds[1], &bound, sizeof bound) != sizeof bound) _exit(1);
        server.listen_after_bind();
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &port, sizeof port) != sizeof port) port = 0;
    close(fds[0]);
    return pid;
}

Result measure(const std::function<Files(int port)>& files, const std::string& path) {
    int port = 0;
    pid_t server = serve(files, port);
    Result r;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    {
        auto canvas = std::make_unique<tv::SdlCanvas>(renderer, TAVORA_BENCH_ASSET_DIR);
        tv::CurlHttp http;
        tvbench::NoLinks links;
        auto views =
            std::make_unique<tv::SdlWebViews>(http, links, renderer, TAVORA_BENCH_ASSET_DIR);
        std::string maker = "127.0.0.1:" + std::to_string(port);
        views->setAllowedHosts(tv::AllowedHosts(maker));
        views->useRenderer(tv::pageRendererProgram());
        tv::Stage stage;
        stage.setWindowSize(1024, 768);
        std::string word = path.empty() ? "no page" : "still loading";
        auto view = std::static_pointer_cast<tv::PageView>(views->create());
        view->setViewport({22, 13, 924, 718});
        view->onComplete = [&] { word = "shown"; };
        view->onError = [&](const std::string& why) { word = "error: " + why; };
        view->attach();
        auto turn = [&] {
            auto start = Clock::now();
            http.deliver();
            views->pump();
            canvas->beginFrame();
            views->draw(*canvas, stage);
            SDL_RenderPresent(renderer);
            if (pid_t pid = view ? view->rendererId() : 0)
                r.rendererKb = std::max(r.rendererKb, highWaterKb(pid));
            double ms = msSince(start);
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, 16 - int(ms))));
            return ms;
        };
        // The window's own first frames are not the page's: thirty turns before the load.
        for (int i = 0; i < 30; ++i) turn();
        auto start = Clock::now();
        if (!path.empty()) view->load("http://127.0.0.1:" + std::to_string(port) + path);
        while (view->loading() && Clock::now() - start < std::chrono::seconds(30))
            r.worstLoadMs = std::max(r.worstLoadMs, turn());
        r.loadMs = msSince(start);
        // The frame after the word, then the reading.
        for (int i = 0; i < 30; ++i) r.worstLoadMs = std::max(r.worstLoadMs, turn());
        for (int i = 0; i < 90; ++i) {
            views->wheel({400, 400}, i < 60 ? -1 : 1);
            r.worstScrollMs = std::max(r.worstScrollMs, turn());
        }
        if (view->showsFailure()) word = "could not be shown";
        std::snprintf(r.outcome, sizeof r.outcome, "%s, %lu frames", word.c_str(), view->frames());
        // The close button's turn: the overlay lets go of the view.
        auto closing = Clock::now();
        view.reset();
        r.closeMs = msSince(closing) + turn();
        for (int i = 0; i < 10; ++i) turn();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    r.gameKb = usage.ru_maxrss;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return r;
}

std::string svgOf(const std::string& inside, int w = 200, int h = 200) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'>" + inside + "</svg>";
}

std::string longPath(std::size_t bytes) {
    std::string d = "M0 0";
    for (int i = 0; d.size() < bytes; ++i)
        d += " L" + std::to_string(i % 200) + " " + std::to_string((i * 7) % 200);
    return svgOf("<path d='" + d + "' stroke='black' fill='none'/>");
}

std::string circles(int count) {
    std::string inside;
    for (int i = 0; i < count; ++i)
        inside += "<circle cx='" + std::to_string(i % 200) + "' cy='" + std::to_string(i % 170) +
                  "' r='150' fill='rgba(20,80,200,0.3)' opacity='0.4'/>";
    return svgOf(inside);
}

std::string backtracking(int depth, int steps) {
    std::string rule = "b";
    for (int i = 0; i < steps - 1; ++i) rule += " div";
    std::string page = "<style>" + rule + " span { color: red }</style>";
    for (int i = 0; i < depth; ++i) page += "<div>";
    for (int i = 0; i < 20; ++i) page += "<span>x</span>";
    return html(page);
}

std::string repeated(int count, const std::function<std::string(int)>& piece) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece(i);
    return html(out);
}

std::string made(const std::string& command, const std::string& file) {
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// An argument runs only the cases whose names hold it (and the baselines).
int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    const std::string page = "text/html", svg = "image/svg+xml", png = "image/png";
    std::string plain = "<h1>Announcement</h1>";
    for (int i = 0; i < 10; ++i) plain += "<p>Line " + std::to_string(i) + " of the page.</p>";
    std::string big = longPath(8'000'000);
    std::string webp =
        made("convert -size 2048x2048 plasma:fractal /tmp/tavora-bench.webp 2>/dev/null",
             "/tmp/tavora-bench.webp");
    std::string jpeg = made(
        "convert -size 2048x2048 plasma:fractal -interlace Plane "
        "/tmp/tavora-bench.jpg 2>/dev/null",
        "/tmp/tavora-bench.jpg");
    struct Case {
        const char* name;
        Files files;
        std::string path = "/page";
        std::function<Files(int)> make = nullptr;
    };
    auto pageWith = [&](const std::string& body, Files more = {}) {
        more["/page"] = {body, page};
        return more;
    };
    auto img = [](const std::string& src) { return html("<p>Picture</p><img src='" + src + "'>"); };
    std::vector<Case> cases = {
        {"bare SDL2 window, no page (baseline)", {}, ""},
        {"plain page, ten paragraphs (baseline)", pageWith(html(plain))},
        {"SVG 200x200 with an 8 MB path", pageWith(img("/p.svg"), {{"/p.svg", {big, svg}}})},
        {"SVG of 3,000 translucent circles",
         pageWith(img("/p.svg"), {{"/p.svg", {circles(3000), svg}}})},
        {"100 nested divs, b div div div div span", pageWith(backtracking(100, 5))},
        {"200 nested divs, six steps", pageWith(backtracking(200, 6))},
        {"100 PNGs of 1x1 with 8 MiB of text",
         pageWith(
             repeated(100, [](int i) { return "<img src='/t.png?" + std::to_string(i) + "'>"; }),
             {{"/t.png", {tvbench::pngWithText(8 << 20), png}}})},
        {"2,000 spans in 400 font sizes", pageWith(repeated(2000,
                                                            [](int i) {
                                                                return "<span style='font-size:" +
                                                                       std::to_string(8 + i % 400) +
                                                                       "px'>word </span>";
                                                            }))},
        {"2,000 font families", pageWith(repeated(2000,
                                                  [](int i) {
                                                      return "<span style='font-family:Family" +
                                                             std::to_string(i) + "'>word </span>";
                                                  }))},
        {"20,000 words",
         pageWith(html("<p>" + repeated(20000, [](int) { return "word "; }) + "</p>"))},
        {"300 large rounded translucent boxes",
         pageWith(repeated(
             300,
             [](int) {
                 return "<div style='height:300px;margin-top:-280px;border-radius:60px;"
                        "background:rgba(200,40,40,0.2);border:4px solid rgba(0,0,0,0.3)'></div>";
             }))},
        {"WebP of 2048x2048", pageWith(img("/p.webp"), {{"/p.webp", {webp, "image/webp"}}})},
        {"progressive JPEG of 2048x2048",
         pageWith(img("/p.jpg"), {{"/p.jpg", {jpeg, "image/jpeg"}}})},
        {"twelve PNGs of 1024x1024 (the pictures' 48 MiB)",
         pageWith(
             repeated(12, [](int i) { return "<img src='/g.png?" + std::to_string(i) + "'>"; }),
             {{"/g.png", {tvbench::greyPng(1024, 1024), png}}})},
        {"table border=2147483648",
         pageWith(html("<table border=2147483648><tr><td>x</td></tr></table>"))},
    };
    // The maker's page with the 8 MB-path SVG from another host: the picture is not fetched.
    Case third{"maker's page, 8 MB-path SVG on another host", {}};
    third.make = [&](int port) {
        return Files{{"/page", {img("http://localhost:" + std::to_string(port) + "/p.svg"), page}},
                     {"/p.svg", {big, svg}}};
    };
    cases.push_back(third);

    std::printf("%-46s %9s %10s %10s %8s %8s %8s  %s\n", "page", "load ms", "worst load",
                "worst scr", "close", "game MB", "rend MB", "outcome");
    for (Case& c : cases) {
        std::string name = c.name;
        if (!only.empty() && name.find(only) == std::string::npos &&
            name.find("baseline") == std::string::npos)
            continue;
        auto files = c.make ? c.make : [&c](int) { return c.files; };
        Result r = tvbench::inChild<Result>([&] { return measure(files, c.path); });
        std::printf("%-46s %9.0f %7.1f ms %7.1f ms %5.1f ms %8.0f %8.0f  %s\n", c.name, r.loadMs,
                    r.worstLoadMs, r.worstScrollMs, r.closeMs, double(r.gameKb) / 1024,
                    double(r.rendererKb) / 1024, r.outcome);
        std::fflush(stdout);
    }
    return 0;
}
