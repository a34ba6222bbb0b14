// The web view with its page in a renderer process: pages shown from the renderer's frames, the
// game's rules for what it may fetch and where it may go, and the renderer ended, with the view's
// word on it, when it hangs, crashes or is let go of.
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "WebViewFixture.h"
#include "platform/sdl/page/PageView.h"

namespace {

using tvtest::LocalServer;

// The game's HTTP, with every address asked for kept.
class AskedHttp : public tv::Http {
  public:
    explicit AskedHttp(tv::CurlHttp& http) : http_(http) {}
    tv::RequestId get(const std::string& url, tv::Owner owner, Completion done,
                      Failure failed) override {
        asked.push_back(url);
        return http_.get(url, std::move(owner), std::move(done), std::move(failed));
    }
    tv::RequestId getWithin(const std::string& url, const Limits& limits, tv::Owner owner,
                            Completion done, Failure failed) override {
        asked.push_back(url);
        return http_.getWithin(url, limits, std::move(owner), std::move(done), std::move(failed));
    }
    void deliver() override { http_.deliver(); }
    std::vector<std::string> asked;

  private:
    tv::CurlHttp& http_;
};

// Running, or ended and reaped; a zombie counts as ended.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    return stat >> id >> name >> state && state != "Z" && state != "X";
}

// 100 boxes nested, and a rule whose matching backtracks through all of them for every span:
// seconds to minutes of layout.
std::string backtrackingPage() {
    std::string page = "<style>b div div div div div span { color: red }</style>";
    for (int i = 0; i < 200; ++i) page += "<div>";
    for (int i = 0; i < 2000; ++i) page += "<span>x</span>";
    return page;
}

std::map<std::string, LocalServer::Page> pages() {
    return {
        {"/titled",
         {"<html><head><title>Hello title</title></head><body><h1>Big words</h1>"
          "<a href='/second' style='display:block;height:300px'>on</a></body></html>"}},
        {"/pictures", {"<img src='/dot.png'><img src='OFFHOST/dot.png'>"}},
        {"/dot.png", {tvtest::pngBytes(4, 4, {0, 0, 255, 255}), "image/png"}},
        {"/away", {"<a href='OFFHOST/second' style='display:block;height:300px'>away</a>"}},
        {"/slow-layout", {backtrackingPage()}},
    };
}

class PageProcessTest : public tvtest::WebViewTest {
  protected:
    PageProcessTest()
        : WebViewTest(pages()),
          asked(http),
          processViews(asked, opener, surface.renderer, assets_->str()) {
        processViews.setAllowedHosts(tv::AllowedHosts(tv::hostAndPort(server.url("/"))));
        processViews.useRenderer(tv::pageRendererProgram());
        stage.setWindowSize(1024, 768);
    }
    std::shared_ptr<tv::PageView> makePage(tv::Rect viewport = {100, 100, 400, 300}) {
        auto view = std::static_pointer_cast<tv::PageView>(processViews.create());
        view->setViewport(viewport);
        view->onComplete = [this] { ++completed; };
        view->onError = [this](const std::string& why) { errors.push_back(why); };
        return view;
    }
    // One turn of the game's loop, drawing as it does.
    void turn() {
        asked.deliver();
        processViews.pump();
        surface.canvas->beginFrame();
        processViews.draw(*surface.canvas, stage);
    }
    // Turns the loop until `done` holds or a minute has passed (a loaded machine is slow).
    bool until(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    AskedHttp asked;
    tv::SdlWebViews processViews;
};

TEST_F(PageProcessTest, APageIsPaintedByItsRendererAndShownInsideTheViewport) {
    auto view = makePage();
    view->load(server.url("/titled"));
    pid_t renderer = view->rendererId();
    EXPECT_GT(renderer, 0);
    ASSERT_TRUE(until([&] { return completed == 1; })) << "awaited the load's completion";
    view->attach();
    // The renderer's first frames may come before the page is painted into them (a loaded
    // machine): the page's own picture is awaited.
    ASSERT_TRUE(until([&] {
        return view->frames() > 0 && surface.inked(100, 100, 500, 400) > 200;
    })) << "awaited a frame with the page painted inside the viewport";
    int inside = surface.inked(100, 100, 500, 400);
    EXPECT_EQ(surface.inkedTotal(), inside);
    EXPECT_EQ(view->title(), "Hello title");
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(view->showsFailure());

    // The overlay's close: the view goes, and its renderer with it.
    view.reset();
    EXPECT_TRUE(until([&] { return !running(renderer); })) << "awaited the renderer's end";
}

TEST_F(PageProcessTest, EachPageHasAFreshRendererAndALinkIsTheGamesToFollow) {
    auto view = makePage();
    view->load(server.url("/titled"));
    ASSERT_TRUE(until([&] { return completed == 1; }));
    view->attach();
    pid_t first = view->rendererId();
    ASSERT_TRUE(until([&] { return view->frames() > 0; }));
    tap({150, 250});  // the link, in the page's first 300 pixels
    processViews.pointer(tv::PointerInput::Down, {150, 250}, stage);
    processViews.pointer(tv::PointerInput::Up, {150, 250}, stage);
    ASSERT_TRUE(until([&] { return completed == 2; })) << "awaited the linked page";
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_NE(view->rendererId(), first);
    EXPECT_TRUE(until([&] { return !running(first); }));

    // Off the maker's hosts, the game says no: the page stays, with its renderer.
    std::string offHost =
        "http://localhost:" + server.url("/").substr(server.url("/").rfind(':') + 1);
    offHost.pop_back();
    view->loadHtml("<a href='" + offHost + "/second' style='display:block;height:300px'>away</a>");
    ASSERT_TRUE(until([&] { return completed == 3 && view->frames() > 1; }));
    pid_t third = view->rendererId();
    processViews.pointer(tv::PointerInput::Down, {150, 250}, stage);
    processViews.pointer(tv::PointerInput::Up, {150, 250}, stage);
    for (int i = 0; i < 50; ++i) turn();
    EXPECT_EQ(view->rendererId(), third);
    EXPECT_EQ(view->location(), "about:blank");
    EXPECT_EQ(completed, 3);
}

TEST_F(PageProcessTest, PicturesComeOnlyFromTheMakersHosts) {
    std::string offHost =
        "http://localhost:" + server.url("/").substr(server.url("/").rfind(':') + 1);
    offHost.pop_back();
    auto view = makePage();
    view->loadHtml("<img src='" + server.url("/dot.png") + "'><img src='" + offHost + "/dot.png'>");
    ASSERT_TRUE(until([&] { return completed == 1; }));
    view->attach();
    ASSERT_TRUE(until([&] {
        return std::count(asked.asked.begin(), asked.asked.end(), server.url("/dot.png")) == 1;
    }));
    for (int i = 0; i < 50; ++i) turn();
    EXPECT_EQ(asked.asked, std::vector<std::string>{server.url("/dot.png")});
}

TEST_F(PageProcessTest, ARendererThatHangsOrCrashesIsEndedAndTheViewSaysSo) {
    struct Case {
        const char* what;
        std::function<void(tv::PageView&)> harm;
    };
    const Case cases[] = {
        {"a layout that takes minutes",
         [&](tv::PageView& v) { v.load(server.url("/slow-layout")); }},
        {"a crash",
         [&](tv::PageView& v) {
             v.load(server.url("/titled"));
             until([&] { return completed == 1; });
             kill(v.rendererId(), SIGSEGV);
         }},
        {"a renderer stopped",
         [&](tv::PageView& v) {
             v.load(server.url("/titled"));
             until([&] { return completed == 1; });
             kill(v.rendererId(), SIGSTOP);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completed = 0;
        errors.clear();
        auto view = makePage();
        view->attach();
        c.harm(*view);
        pid_t renderer = view->rendererId();
        ASSERT_TRUE(until([&] { return view->showsFailure(); })) << "awaited the renderer's end";
        EXPECT_EQ(view->rendererId(), 0);
        EXPECT_TRUE(until([&] { return !running(renderer); }));
        // Failed while loading, the load reports it; after, the page just says so.
        EXPECT_EQ(completed + int(errors.size()), 1);
        if (!errors.empty()) {
            EXPECT_EQ(errors[0], tv::kCouldNotShow);
        }
        turn();
        EXPECT_GT(surface.inked(100, 100, 500, 400), 50) << "the view's word is drawn";
        // The game's side still answers: a new page gets a fresh renderer.
        int before = completed;
        view->loadHtml("<p>again</p>");
        EXPECT_GT(view->rendererId(), 0);
        EXPECT_FALSE(view->showsFailure());
        EXPECT_TRUE(until([&] { return completed == before + 1; })) << "awaited the next page";
    }
}

}  // namespace

namespace {

// What the renderer's limits let through, tried from inside them by a probe program.
TEST(PageSandbox, OnlyTheFontsCanBeReadAndNoProcessSocketOrMemoryHogGetsThrough) {
    tvtest::TempDir assets("tavora-sandbox-"), writable("tavora-sandbox-out-");
    tvtest::makeTestAssets(assets.path);
    { std::ofstream(assets.str() + "/questions.xml") << "<questions/>"; }
    std::string command =
        std::string(TAVORA_SANDBOX_PROBE) + " " + assets.str() + " " + writable.str() + " 2>&1";
    std::string heard;
    if (FILE* probe = popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, probe)) heard += line;
        pclose(probe);
    }
    ASSERT_NE(heard.find("landlock "), std::string::npos) << heard;
    // A machine whose kernel takes no system-call filter (some containers) cannot show the rest.
    if (heard.find("filter 0") != std::string::npos) GTEST_SKIP() << "no seccomp here:\n" << heard;
    if (heard.find("landlock 0") == std::string::npos) {
        EXPECT_NE(heard.find("passwd refused"), std::string::npos) << heard;
        EXPECT_NE(heard.find("assets refused"), std::string::npos) << heard;
    }
    for (const char* expected :
         {"font allowed", "write refused", "fork refused", "socket refused", "exec refused"})
        EXPECT_NE(heard.find(expected), std::string::npos) << expected << " in:\n" << heard;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(heard.find("memory refused"), std::string::npos) << heard;
#endif
}

}  // namespace

namespace {

// A "renderer" that says `bytes` on its pipe (fd 3) and then waits, as a compromised one might.
std::string hostileRenderer(const tvtest::TempDir& dir, const std::string& name,
                            const std::string& bytes) {
    std::string script = dir.str() + "/" + name;
    std::string octal;
    for (unsigned char c : bytes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\%03o", c);
        octal += escaped;
    }
    std::ofstream(script) << "#!/bin/sh\nprintf '" << octal << "' >&3\nexec sleep 30\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::string message(tv::page::Kind kind, const tv::page::Fields& fields = {}) {
    return tv::page::encode(kind, fields.bytes());
}

TEST_F(PageProcessTest, ARendererThatBreaksTheTalkIsEndedAndTheViewSaysSo) {
    using tv::page::Fields;
    using tv::page::Kind;
    tvtest::TempDir dir("tavora-hostile-");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"bytes that are no message", "\xFFgarbage"},
        {"a message of the game's own", message(Kind::Load, Fields().text("x"))},
        {"a length past its bound", std::string("\x41\xFF\xFF\xFF\x7F", 5)},
        {"a frame larger than the buffer",
         message(Kind::Painted, Fields().u32(1).i32(99999).i32(10))},
        {"a fetch of another page",
         message(Kind::Fetch, Fields().u32(1).u8(0).text("http://elsewhere.example/"))},
        {"a pong never pinged", message(Kind::Pong, Fields().u32(7))},
        {"a title longer than its message", std::string("\x41\x08\0\0\0\x05\0\0\0abcd", 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        tv::SdlWebViews hostileViews(asked, opener, surface.renderer, assets_->str());
        hostileViews.setAllowedHosts(tv::AllowedHosts(tv::hostAndPort(server.url("/"))));
        hostileViews.useRenderer(hostileRenderer(dir, "renderer", c.bytes));
        auto view = std::static_pointer_cast<tv::PageView>(hostileViews.create());
        view->setViewport({100, 100, 400, 300});
        view->onError = [this](const std::string& why) { errors.push_back(why); };
        view->load(server.url("/titled"));
        pid_t renderer = view->rendererId();
        ASSERT_GT(renderer, 0);
        bool ended = false;
        for (int i = 0; i < 2000 && !ended; ++i) {
            asked.deliver();
            hostileViews.pump();
            ended = view->showsFailure();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(ended) << "awaited the renderer's end";
        EXPECT_EQ(errors, std::vector<std::string>{tv::kCouldNotShow});
        EXPECT_TRUE(until([&] { return !running(renderer); })) << "awaited its exit";
    }
}

}  // namespace
