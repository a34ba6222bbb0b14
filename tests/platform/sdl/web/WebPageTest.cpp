// Pages as a reader sees them: a fixture page drawn close to its reference picture, tall pages
// read to their end, and hostile pages that neither crash nor reach outside their view.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "WebViewFixture.h"

namespace {

const char* const kSvgStar =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<polygon points='20,2 25,15 38,15 27,24 31,38 20,30 9,38 13,24 2,15 15,15' "
    "fill='#f0a000'/></svg>";

// The one-second refresh leaves time to draw and compare this page before it moves on to /second.
// The relative star.svg resolves against /fixture to /star.svg, and the blue picture is stretched
// from 6 x 4 to 60 x 40.
const char* const kFixturePage = R"html(<html><head>
<meta http-equiv="refresh" content="1; url=/second">
<style>body { margin: 8px; font-size: 18px; color: #202020 } h1 { color: #205080 }</style></head>
<body><h1>Tavora</h1><p>Words on tiles make a sentence.</p>
<img src="/blue.png" width="60" height="40"> <img src="star.svg" width="40" height="40">
<p><a href="/second">Next page</a></p></body></html>)html";

// Thirty blocks of 100 pixels, 3000 in all: 29 from the loop and the blue one that marks the end.
// The link is block 1, at page rows 100 to 199, which a view placed at y = 100 shows at 200 to 299
// on the surface while unscrolled. The scroll test's positions rest on these numbers.
std::string tallPage() {
    std::string page = "<html><body style='margin:0'>";
    for (int i = 0; i < 29; ++i)
        page += i == 1 ? "<a href='/second' style='display:block;height:100px'>link</a>"
                       : "<div style='height:100px'>block " + std::to_string(i) + "</div>";
    return page + "<div style='height:100px;background:#0000ff'></div></body></html>";
}

// No tag is ever closed, so each element opens inside the one before it: three levels give a div,
// a span in it, a div in that, then the text at the innermost level.
std::string deepPage(int levels) {
    std::string page;
    for (int i = 0; i < levels; ++i) page += i % 2 ? "<span>" : "<div>";
    return page + "bottom of the page";
}

// As long as the view lays out (see WebLimitsTest for longer ones).
std::string longPage() {
    std::string page = "<html><body>";
    for (int i = 0; i < 1000; ++i)
        page += "<p>line " + std::to_string(i) + " of a very long page</p>";
    return page + "<p style='background:#00ff00'>the end</p></body></html>";
}

const char* const kHostilePage = R"html(<html><head><base href="file:///etc/">
<link rel="stylesheet" href="file:///etc/style.css"><style>body { margin: 0 }</style></head><body>
<div style="position:absolute; left:-300px; top:-300px; width:3000px; height:3000px; background:#ff0000"></div>
<a href="passwd" style="display:block; height:50px">relative to a file base</a>
<a href="file:///etc/passwd" style="display:block; height:50px">file</a>
<a href="javascript:alert(1)" style="display:block; height:50px">script</a>
<a href="mailto:someone@example.org" style="display:block; height:50px">mail</a>
<a href="data:text/html,hello" style="display:block; height:50px">data</a>
<img src="file:///usr/share/pixmaps/debian-logo.png"><iframe src="file:///etc/passwd"></iframe>
<script>document.location = 'file:///etc/passwd'</script></body></html>)html";

// gtest builds a new object for each test, so no server, completion count or opened address
// carries over from one test to the next.
class WebPageTest : public tvtest::WebViewTest {
  protected:
    WebPageTest()
        : WebViewTest({{"/fixture", {kFixturePage}},
                       {"/blue.png", {tvtest::pngBytes(6, 4, {30, 60, 220, 255}), "image/png"}},
                       {"/star.svg", {kSvgStar, "image/svg+xml"}},
                       {"/tall", {tallPage()}},
                       {"/deep", {deepPage(100000)}},
                       {"/long", {longPage()}},
                       {"/hostile", {kHostilePage}}}) {}

    // Loads first and attaches after settling, so the one frame drawn here shows the page with its
    // pictures rather than a half-loaded state.
    std::shared_ptr<tv::SdlWebView> shown(const std::string& path) {
        auto view = makeView();
        view->load(server.url(path));
        settle();
        view->attach();
        draw();
        return view;
    }
    // Counts by subtraction: the marks on the whole surface less those within the rectangle, given
    // by its edges and not by its size. Zero means that drawing was clipped to the view.
    int inkedOutside(tv::Rect r) const {
        return surface.inkedTotal() -
               surface.inked(int(r.x), int(r.y), int(r.right()), int(r.bottom()));
    }
};

// The viewport's pixels as an image of their own.
SDL_Surface* cut(SDL_Surface* from, const SDL_Rect& area) {
    // Always 32 bits a pixel, as pixel() requires. The caller owns the result and must free it.
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect src = area;
    SDL_BlitSurface(from, &src, out, nullptr);
    return out;
}

tvtest::Pixel pixel(SDL_Surface* s, int x, int y) {
    // A row may be wider in memory than the picture, so the step from row to row comes from the
    // pitch, in units of four bytes, and not from the width. Only 32-bit surfaces can be read this
    // way.
    Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

// Loose likeness: every 10 x 10 block's average colour close to the reference's, so that a
// different font version or antialiasing passes and a missing image, text or shift does not.
std::string unlike(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    // A 400 x 300 picture gives 40 x 30 blocks; a last strip narrower than 10 pixels would not be
    // compared. Summing before comparing lets small differences within a block cancel out, as
    // those along the edge of a letter do.
    constexpr int kBlock = 10, kTolerance = 48;
    int worst = 0;
    for (int by = 0; by + kBlock <= a->h; by += kBlock)
        for (int bx = 0; bx + kBlock <= a->w; bx += kBlock) {
            int sa[3] = {0, 0, 0}, sb[3] = {0, 0, 0};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) {
                    auto pa = pixel(a, x, y), pb = pixel(b, x, y);
                    sa[0] += pa.r, sa[1] += pa.g, sa[2] += pa.b, sb[0] += pb.r, sb[1] += pb.g,
                        sb[2] += pb.b;
                }
            // Each channel counts alone, in whole numbers: sums 4899 apart give 48 and pass, 4900
            // apart give 49 and fail. The value of worst runs on from block to block, but the
            // first one over the limit returns, so the number reported belongs to the block named.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(sa[c] - sb[c]) / (kBlock * kBlock));
            if (worst > kTolerance)
                return "the block at " + std::to_string(bx) + "," + std::to_string(by) +
                       " differs by " + std::to_string(worst);
        }
    return "";
}

TEST_F(WebPageTest, AFixturePageLooksLikeItsReferenceAndMovesOnByItsRefresh) {
    auto view = shown("/fixture");
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(inkedOutside(view->viewport()), 0);
    SDL_Rect area{100, 100, 400, 300};
    SDL_Surface* picture = cut(surface.surface, area);
    std::filesystem::path reference =
        std::filesystem::path(TAVORA_TEST_WEB_REFERENCE) / "fixture-page.png";
    std::filesystem::path candidate = std::filesystem::current_path() / "fixture-page.png";
    // Saved before the reference is loaded, so that a run without a reference still leaves a
    // picture to look at or adopt.
    IMG_SavePNG(picture, candidate.c_str());
    SDL_Surface* expected = IMG_Load(reference.c_str());
    ASSERT_NE(expected, nullptr) << "no reference picture; this run's is " << candidate;
    // A loaded PNG may have another pixel layout, such as 24 bits, which pixel() would misread.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(unlike(picture, converted), "") << "compare " << candidate << " with " << reference;
    // The blue picture and the star show where the page puts them.
    auto blue = pixel(picture, 8 + 30, 172);
    // x = 38 is the 8 pixel margin plus half of the picture's width of 60.
    EXPECT_TRUE(blue.b > 180 && blue.r < 80) << blue.r << "," << blue.g << "," << blue.b;
    SDL_FreeSurface(converted);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(picture);

    // settle() stops once no request is pending and does not wait for a refresh that is still to
    // come, hence the wait on a condition. The second completion gets a wait of its own, since the
    // new address alone does not prove that the page has loaded.
    EXPECT_TRUE(settleUntil([&] { return view->location() == server.url("/second"); }))
        << view->location();
    EXPECT_TRUE(settleUntil([&] { return completed == 2; }));
}

TEST_F(WebPageTest, ATallPageScrollsToItsEndByWheelAndByDrag) {
    auto view = shown("/tall");
    // The furthest scroll is the page's height less the view's: 2700. Both wheel turns are far
    // larger than needed, so they also check that the scroll stops at each end.
    const double end = 3000 - 300;
    views.wheel({300, 250}, -1000);
    EXPECT_EQ(view->scroll(), end);
    draw();
    // Five pixels above the view's lower edge at 400; at full scroll the blue block covers 300 to
    // 399.
    auto last = surface.at(300, 395);
    EXPECT_TRUE(last.b == 255 && last.r == 0) << "the page's last block shows at the bottom";
    views.wheel({300, 250}, 1000);
    EXPECT_EQ(view->scroll(), 0);

    // A press that moves scrolls the page with the pointer, even out of the view, and follows
    // no link it started on.
    EXPECT_TRUE(views.pointer(tv::PointerInput::Down, {300, 250}, stage));  // on the link
    EXPECT_TRUE(views.pointer(tv::PointerInput::Move, {300, 245}, stage));
    EXPECT_EQ(view->scroll(), 0) << "a small slip is still a tap";
    // From 245 to 45 is 200; the first slip of 5 pixels is not added to the scroll.
    EXPECT_TRUE(views.pointer(tv::PointerInput::Move, {300, 45}, stage));
    EXPECT_EQ(view->scroll(), 200);
    EXPECT_TRUE(views.pointer(tv::PointerInput::Move, {300, -5000}, stage));
    EXPECT_EQ(view->scroll(), end);
    EXPECT_TRUE(views.pointer(tv::PointerInput::Up, {300, -5000}, stage));
    // Gives a link followed by mistake the time to load, so that the check of the address below
    // could notice it.
    settle();
    EXPECT_EQ(view->location(), server.url("/tall"));
    EXPECT_FALSE(views.pointer(tv::PointerInput::Move, {300, 600}, stage))
        << "released: the game has it again";

    // A tap on the link still follows it.
    views.wheel({300, 250}, 1000);
    // The wheel has brought the page back to 0, which puts the link under y = 250 again.
    tap({300, 250});
    settle();
    EXPECT_EQ(view->location(), server.url("/second"));
}

TEST_F(WebPageTest, HostileLinksOpenNothingAndThePageStaysInsideItsView) {
    auto view = shown("/hostile");
    ASSERT_EQ(completed, 1);
    EXPECT_EQ(inkedOutside(view->viewport()), 0);
    EXPECT_GT(surface.inked(100, 100, 500, 400), 400 * 300 / 2) << "the red block fills the view";
    for (double y : {125, 175, 225, 275, 325}) {
        tap({150, y});
        settle();
        EXPECT_EQ(view->location(), server.url("/hostile")) << "link at " << y;
    }
    EXPECT_FALSE(view->loading());
    // A refused link is silent: it counts neither as another completed page nor as an error, and
    // nothing is passed to the opener.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(WebPageTest, DeepAndLongPagesLoadAndShowWithoutHarm) {
    for (const char* path : {"/deep", "/long"}) {
        SCOPED_TRACE(path);
        // Both pages run within one test and share the fixture's counter, so it starts again for
        // each.
        completed = 0;
        auto view = shown(path);
        EXPECT_EQ(completed, 1);
        EXPECT_GT(surface.inked(100, 100, 500, 400), 50);
        EXPECT_EQ(inkedOutside(view->viewport()), 0);
        views.wheel({300, 250}, -1e7);
        draw();
        EXPECT_GT(surface.inked(100, 100, 500, 400), 0) << "its end can be read";
        view->detach();
    }
}

TEST_F(WebPageTest, ANamedFontDrawsInTheSystemsNearestFontAndTheRestInAndika) {
    auto picture = [&](const char* family, const char* file) {
        auto view = makeView();
        view->loadHtml(
            std::string(
                "<p style='margin:0;padding:20px;font-size:16px;font-weight:bold;font-family:") +
            family + "'>Cannot connect to Internet</p>");
        // The page comes from a string and names no other resource, so one pump is enough and no
        // request has to be waited for.
        views.pump();
        view->attach();
        draw();
        SDL_Surface* shot = cut(surface.surface, {100, 100, 400, 300});
        IMG_SavePNG(shot, (std::filesystem::current_path() / file).c_str());
        view->detach();
        return shot;
    };
    SDL_Surface* andika = picture("Andika", "font-andika.png");
    SDL_Surface* tahoma = picture("Tahoma", "font-tahoma.png");
    SDL_Surface* fallback = picture("NoSuchFont, sans-serif", "font-fallback.png");
    auto same = [](SDL_Surface* a, SDL_Surface* b) {
        // Compares whole buffers, which works because every shot has the same size and format and
        // so the same pitch. A single differing pixel makes two shots unequal, unlike the loose
        // comparison above.
        return std::memcmp(a->pixels, b->pixels, std::size_t(a->pitch) * a->h) == 0;
    };
    // Holds only where the system's nearest font for Tahoma draws these words differently from
    // Andika.
    EXPECT_FALSE(same(andika, tahoma)) << "Tahoma is not drawn in Andika";
    EXPECT_TRUE(same(andika, fallback)) << "a list that ends in sans-serif falls back to Andika";
    for (SDL_Surface* s : {andika, tahoma, fallback}) SDL_FreeSurface(s);
}

}  // namespace
