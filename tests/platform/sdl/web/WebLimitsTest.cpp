// What a page may not do to the game: lead the child off the maker's hosts, or hold the game
// with a body that never ends.
#include <gtest/gtest.h>

#include "WebViewFixture.h"
#include "platform/sdl/web/AllowedHosts.h"
#include "platform/sdl/web/PictureSize.h"

namespace {

TEST(AllowedHosts, AnAddressIsAllowedOnlyOnAListedHostAndPort) {
    tv::AllowedHosts hosts("127.0.0.1:8765, Tavora.example  [::1]:9000");
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8765/site/", true},
        {"HTTP://127.0.0.1:8765", true},
        {"http://127.0.0.1:8766/", false},  // another port of the same host
        {"http://127.0.0.1/", false},
        {"https://tavora.example/page", true},  // no port listed: the scheme's own
        {"http://TAVORA.example:80/", true},
        {"http://tavora.example:8080/", false},
        {"http://tavora.example.evil.org/", false},
        {"http://evil.org/?tavora.example", false},
        {"http://[::1]:9000/x", true},
        // Addresses that HTTP stacks read differently are refused whatever they name.
        {"http://tavora.example@evil.org/", false},
        {"http://evil.org\\@tavora.example/", false},
        {"http://127.0.0.1:8765\\@evil.org/", false},
        {"http://%74avora.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hosts.allows(c.url), c.allowed) << c.url;
    EXPECT_FALSE(tv::AllowedHosts("").allows("http://127.0.0.1:8765/"));
}

TEST(AllowedHosts, TheBuildsListHoldsTheServersHosts) {
    // The test build keeps the default: the hosts of the servers and the site.
    EXPECT_FALSE(tv::AllowedHosts::ofBuild().entries().empty());
    EXPECT_FALSE(tv::AllowedHosts::ofBuild().allows("https://example.org/"));
}

class WebLimitsTest : public tvtest::WebViewTest {
  protected:
    WebLimitsTest() : WebViewTest(pages()) {}
    std::map<std::string, tvtest::LocalServer::Page> pages() const {
        return {
            {"/links",
             {"<html><body style='margin:0'>"
              "<a href='" +
              offHost("/second") +
              "' style='display:block;height:100px'>away</a>"
              "<a href='/second' style='display:block;height:100px'>home</a></body></html>"}},
            {"/refresh-away",
             {"<meta http-equiv='refresh' content='0; url=" + offHost("/second") + "'><p>x</p>"}},
        };
    }
};

TEST_F(WebLimitsTest, ALinkOffTheAllowedHostsDoesNothingAndThePageStays) {
    auto view = makeView({0, 0, 400, 300});
    view->load(server.url("/links"));
    settle();
    view->attach();
    draw();
    tap({50, 50});  // the link away
    settle();
    EXPECT_EQ(view->location(), server.url("/links"));
    EXPECT_TRUE(view->hasPage());
    EXPECT_FALSE(view->loading());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
    tap({50, 150});  // the link home
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
    EXPECT_EQ(completed, 2);
}

TEST_F(WebLimitsTest, ARefreshOffTheAllowedHostsIsNotFollowed) {
    auto view = makeView();
    view->load(server.url("/refresh-away"));
    settle();
    settle();
    EXPECT_EQ(view->location(), server.url("/refresh-away"));
    EXPECT_EQ(completed, 1);
}

TEST_F(WebLimitsTest, ARedirectLeadsOnlyToTheAllowedHostsOrTheHostAskedFor) {
    auto away = makeView();
    away->load(server.url("/redirect?to=" + offHost("/second")));
    settle();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(errors, std::vector<std::string>{tv::Http::kRedirectRefused});
    EXPECT_FALSE(away->hasPage());

    // The game may ask for a page on another host; that host may redirect on itself.
    auto asked = makeView();
    asked->load(offHost("/redirect?to=/second"));
    auto home = makeView();
    home->load(offHost("/redirect?to=" + server.url("/second")));
    settle();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(WebLimitsTest, ABodyThatNeverEndsIsCutAtTheBoundWhileItStreams) {
    auto view = makeView();
    view->load(server.url("/endless"));
    EXPECT_TRUE(settleUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"page too large"});
    EXPECT_EQ(http.pending(), 0u);  // the transfer ended with the error
    EXPECT_EQ(completed, 0);
}

}  // namespace

// What it costs to lay a page out, and pages over the bound, refused before any layout.
namespace {

std::string repeated(const std::string& part, int count, const std::string& head = {}) {
    std::string page = head;
    for (int i = 0; i < count; ++i) page += part;
    return page;
}

TEST(PageCost, CountsElementsWordsFloatsAndStyle) {
    tv::PageCost cost = tv::pageCost(
        "<p style='float: left'>two words</p><!-- <b>no</b> --><div style='color:red'>x</div>");
    EXPECT_EQ(cost.elements, 2u);
    EXPECT_EQ(cost.floats, 1u);
    EXPECT_EQ(cost.styleBytes, std::string("float: left").size() + std::string("color:red").size());
    EXPECT_GE(cost.words, 3u);
    tv::PageCost script = tv::pageCost("<script>var a = 1;</script><p>" + std::string(40, 'w'));
    EXPECT_EQ(script.words, 1u);  // a script's text is never laid out
    EXPECT_EQ(script.longWordBytes, 8u);
    // A sheet that floats anything may float every element.
    tv::PageCost sheet = tv::pageCost("<style>p { float:right }</style><p>a</p><p>b</p>");
    EXPECT_EQ(sheet.floats, sheet.elements);
    EXPECT_EQ(tv::pageCost("<p style='float:none'>a</p>").floats, 0u);
    // A page too long stops being read at its bound; what nesting leaves out does not count.
    EXPECT_FALSE(tv::boundNestingWithin(repeated("<p>a</p>", 11), 10));
    EXPECT_EQ(tv::boundNestingWithin(repeated("<p>a</p>", 10), 10),
              std::optional<std::string>(repeated("<p>a</p>", 10)));
    EXPECT_TRUE(tv::boundNestingWithin(repeated("<div>", 1000), 300));
}

class PageBoundsTest : public tvtest::WebViewTest {};

TEST_F(PageBoundsTest, APageTooCostlyToLayOutIsRefusedWithTheViewsError) {
    struct Case {
        const char* what;
        std::string html;
        bool refused;
    };
    const std::string floated = "<div style='float:left;width:9px;height:9px'>b</div>";
    const Case cases[] = {
        {"a thousand tiny paragraphs", repeated("<p>a</p>", 1000), false},
        {"five thousand tiny paragraphs", repeated("<p>a</p>", 5000), true},
        {"three hundred floats", repeated(floated, 300), false},
        {"a thousand floats", repeated(floated, 1000), true},
        {"a thousand boxes a sheet floats",
         repeated("<div>b</div>", 1000, "<style>div{float:left}</style>"), true},
        {"a table of a thousand cells", "<table><tr>" + repeated("<td>c</td>", 1000), false},
        {"a table of three thousand cells", "<table><tr>" + repeated("<td>c</td>", 3000), true},
        {"twenty thousand words", repeated("word ", 20000, "<p>"), false},
        {"fifty thousand words", repeated("word ", 50000, "<p>"), true},
        {"a word of a hundred thousand letters", "<p>" + std::string(100000, 'w'), false},
        {"a word of a million letters", "<p>" + std::string(1000000, 'w'), true},
        {"a text past the page's bound", "<!--" + std::string(tv::kMaxPageBytes, '-') + "-->",
         true},
        {"style past its bound", "<style>" + repeated("p.a{color:red}", 5000) + "</style><p>a</p>",
         true},
        // Nesting past its bound is left out first; what stays is cheap.
        {"a hundred thousand nested tags", repeated("<div>", 100000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear(), completed = 0;
        auto view = makeView();
        view->loadHtml(c.html);
        views.pump();
        EXPECT_EQ(view->hasPage(), !c.refused);
        EXPECT_EQ(errors, c.refused ? std::vector<std::string>{"page too complex"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(view->layouts(), c.refused ? 0u : 1u);
    }
}

TEST_F(PageBoundsTest, APageIsLaidOutOnceAndPaintedAgainOnlyWhenItChanges) {
    stage.setWindowSize(1600, 900);  // a stretched stage: the page is wider in its own pixels
    draw();
    auto view = makeView({0, 0, 400, 300});
    view->loadHtml(repeated("<p>a line of the page</p>", 40));
    views.pump();
    view->attach();
    for (int frame = 0; frame < 5; ++frame) draw();  // a ticker would redraw every frame
    EXPECT_EQ(view->layouts(), 1u);
    EXPECT_EQ(view->paints(), 1u);
    EXPECT_GT(surface.inked(0, 0, 1024, 768), 100);  // the kept picture shows every frame
    views.wheel({100, 100}, -2);
    draw();
    draw();
    EXPECT_EQ(view->paints(), 2u);
    EXPECT_EQ(view->layouts(), 1u);
}

}  // namespace

// Pictures: their size read from their header before they are unpacked, and bounded per page.
namespace {

std::string bigEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
    return out;
}
std::string littleEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// Headers alone, followed by bytes no decoder would take.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + bigEndian(w, 4) + bigEndian(h, 4) +
           std::string("\x08\x02\0\0\0", 5) + "garbage";
}
std::string gifHeader(std::uint32_t screenW, std::uint32_t screenH, std::uint32_t frameW,
                      std::uint32_t frameH) {
    return "GIF89a" + littleEndian(screenW, 2) + littleEndian(screenH, 2) +
           std::string("\x80\0\0", 3) + std::string(6, '\0') +  // a colour table of two
           std::string("\x21\xF9\x04\0\0\0\0\0", 8) +           // a control extension
           "\x2C" + std::string(4, '\0') + littleEndian(frameW, 2) + littleEndian(frameH, 2);
}
std::string jpegHeader(std::uint32_t w, std::uint32_t h) {
    return std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) +
           std::string("\xFF\xC4\0\x04\0\0", 6) +  // a table before the frame
           std::string("\xFF\xC0\0\x11\x08", 5) + bigEndian(h, 2) + bigEndian(w, 2) + "\x03";
}

TEST(PictureSize, IsReadFromTheHeaderOfEachFormat) {
    using S = tv::PictureSize;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<S> size;
    };
    const Case cases[] = {
        {"PNG", pngHeader(12000, 12000), S{12000, 12000}},
        {"PNG cut short", pngHeader(1, 1).substr(0, 20), std::nullopt},
        {"GIF", gifHeader(10, 20, 10, 20), S{10, 20}},
        {"GIF frame past its screen", gifHeader(1, 1, 30000, 30000), S{30000, 30000}},
        {"JPEG", jpegHeader(512, 256), S{512, 256}},
        {"WebP",
         std::string("RIFF\0\0\0\0WEBPVP8X", 16) + std::string(8, '\0') + littleEndian(99, 3) +
             littleEndian(49, 3),
         S{100, 50}},
        {"SVG", "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height=\"12000\"/>",
         S{12000, 12000}},
        {"SVG in inches", "<?xml version='1.0'?><svg width='2in' height='1in'></svg>", S{192, 96}},
        {"SVG by its viewBox", "<svg width='100%' viewBox='0 0 300, 150'></svg>", S{300, 150}},
        {"SVG of no size", "<svg><rect width='99999' height='99999'/></svg>", std::nullopt},
        {"SVG in ems", "<svg width='10em' height='10em'></svg>", std::nullopt},
        {"another format", "II*\0 a TIFF file", std::nullopt},
        // Read, and so decoded, as the SVG it holds, never as a PNM of 30000 x 30000.
        {"a PNM file that holds <svg", "P6 30000 30000 255 <svg width='1' height='1'/>", S{1, 1}},
        {"a BMP cut short", "BM<svg>", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tv::pictureSize(c.bytes), c.size) << c.what;
}

// Pictures answered at once from memory: a hundred requests to a real server would only measure
// its connections.
class PicturesFromMemory : public tv::Http {
  public:
    explicit PicturesFromMemory(std::map<std::string, std::string> files) : files_(files) {}
    tv::RequestId get(const std::string& url, tv::Owner owner, Completion done,
                      Failure failed) override {
        std::string path = url.substr(0, url.find('?'));
        due_.push_back({owner, std::move(done), std::move(failed), files_[path]});
        ++requests;
        return tv::RequestId(requests);
    }
    void deliver() override {
        auto due = std::move(due_);
        due_.clear();
        for (auto& d : due)
            if (d.owner.alive()) d.body.empty() ? d.failed("missing") : d.done(d.body);
    }
    int requests = 0;

  private:
    struct Due {
        tv::Owner owner;
        Completion done;
        Failure failed;
        std::string body;
    };
    std::map<std::string, std::string> files_;
    std::vector<Due> due_;
};

class PictureBoundsTest : public tvtest::WebViewTest {
  protected:
    PictureBoundsTest()
        : memory(pictures()), pictureViews(memory, opener, surface.renderer, assets_->str()) {}
    static std::map<std::string, std::string> pictures() {
        return {
            {"http://pictures/dot.png", tvtest::pngBytes(2, 2, {200, 0, 0, 255})},
            {"http://pictures/mega.png", tvtest::pngBytes(1024, 1024, {0, 0, 200, 255})},
            {"http://pictures/huge.png", pngHeader(12000, 12000)},
            {"http://pictures/huge.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'>"
             "<rect width='12000' height='12000'/></svg>"},
            {"http://pictures/boxed.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 20'>"
             "<rect width='99999' height='99999' fill='#00f'/></svg>"},
        };
    }
    std::shared_ptr<tv::SdlWebView> pageOf(const std::string& path, int count) {
        std::string html = "<p>pictures</p>";
        for (int i = 0; i < count; ++i)
            html += "<img src='http://pictures" + path + "?" + std::to_string(i) + "'>";
        auto view = std::static_pointer_cast<tv::SdlWebView>(pictureViews.create());
        view->setViewport({0, 0, 400, 300});
        view->loadHtml(html);
        for (int turn = 0; turn < 100; ++turn) memory.deliver(), pictureViews.pump();
        return view;
    }
    PicturesFromMemory memory;
    tv::SdlWebViews pictureViews;
};

TEST_F(PictureBoundsTest, APictureTooLargeByItsHeaderIsNeverUnpacked) {
    auto view = pageOf("/huge.png", 1);
    EXPECT_EQ(view->pictureBytes(), 0u);
    auto svg = pageOf("/huge.svg", 1);
    EXPECT_EQ(svg->pictureBytes(), 0u);
    // An SVG is drawn at the size it declares, whatever its shapes reach.
    auto boxed = pageOf("/boxed.svg", 1);
    EXPECT_EQ(boxed->pictureBytes(), 30u * 20 * 4);
}

TEST_F(PictureBoundsTest, APageHoldsABoundedCountAndSizeOfPicturesAndANewPageLetsThemGo) {
    auto dots = pageOf("/dot.png", 150);
    EXPECT_EQ(memory.requests, 100);  // the first hundred are asked for
    EXPECT_EQ(dots->pictureBytes(), 100u * 2 * 2 * 4);
    auto megas = pageOf("/mega.png", 14);
    EXPECT_EQ(megas->pictureBytes(), 12u * 1024 * 1024 * 4);  // 48 MiB of them
    megas->loadHtml("<p>no pictures</p>");
    pictureViews.pump();
    EXPECT_EQ(megas->pictureBytes(), 0u);
}

}  // namespace
