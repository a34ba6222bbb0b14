// What the desktop prepares first: the package the loading screen waits for, then the rest.
#include <gtest/gtest.h>

#include <fstream>

#include "CanvasSupport.h"
#include "platform/sdl/Preload.h"

namespace {

using Kind = tv::Preloader::Item::Kind;

// The kind is matched along with the name, and only the first screens' images and the intro sound
// answer true. An entry moved from false to true would make the loading screen wait for it.
TEST(Preload, TheFirstScreensArtIsThePackageQuestionArtComesLater) {
    const std::tuple<Kind, const char*, bool> cases[] = {
        {Kind::Image, "bg_loading", true},
        {Kind::Image, "bg_login", true},
        {Kind::Image, "intro_mascot", true},
        {Kind::Image, "panel_forgot", true},
        {Kind::Image, "btn_login", true},
        {Kind::Image, "logo", true},
        // After sign-in: the sum gate, the home screen and what opens from it come later.
        {Kind::Image, "bg_gate", false},
        {Kind::Image, "bg_home", false},
        {Kind::Image, "btn_play", false},
        {Kind::Image, "panel_settings", false},
        {Kind::Image, "pic_cat", false},
        {Kind::Image, "overlay_dim", false},
        {Kind::Image, "bg_question", false},
        {Kind::Image, "scene12", false},
        {Kind::Image, "Qus301", false},
        {Kind::Image, "Ans11", false},
        {Kind::Image, "ani7_trail", false},
        {Kind::Image, "win_character", false},
        {Kind::Sound, "intro", true},
        {Kind::Sound, "SntS3", false},
        {Kind::Sound, "Velcro", false},
    };
    // The name is printed on failure, so a broken rule points at its asset and not just at a row
    // of the table.
    for (auto [kind, name, package] : cases)
        EXPECT_EQ(tv::neededByTheFirstScreens(kind, name), package) << name;
}

// Follows one preloader through both phases: first the package on its own, then a window of named
// assets. Null canvas and audio are enough here, because names, order and byte counts are all that
// is checked.
TEST(Preload, TheLoadingScreenFirstThenThePackageThenTheWindowTheGameNames) {
    tvtest::TempDir dir("tavora-preload-");
    std::filesystem::create_directories(dir.path / "img");
    std::filesystem::create_directories(dir.path / "snd");
    // Writes a file of an exact size, as the byte counts below depend on it. The stream is a
    // temporary, so it is closed, and the size is on disk, before the preloader looks. It creates
    // no folders, hence the two calls above.
    auto file = [&](const char* path, std::size_t bytes) {
        std::ofstream(dir.path / path) << std::string(bytes, 'x');
    };
    // The scenes are written first on purpose: the expected order below must come from the
    // preloader and not from the order of creation.
    file("img/scene1.png", 5000);
    file("img/scene2.png", 5000);
    file("img/bg_login.png", 300);
    file("img/loader_bar_fill.png", 20);
    file("img/bg_loading.png", 100);
    file("img/notes.txt", 999);  // not an image
    file("snd/intro.ogg", 80);
    file("snd/SntS1.ogg", 700);

    tv::Preloader preloader(dir.str(), nullptr, nullptr);
    std::vector<std::string> order;
    for (auto& item : preloader.items()) order.push_back(item.name);
    const std::vector<std::string> expected = {"bg_loading", "loader_bar_fill", "bg_login", "intro",
                                               "scene1",     "scene2",          "SntS1"};
    EXPECT_EQ(order, expected);
    // The total covers the package alone, 500 bytes. The scenes and SntS1, another 10700 bytes,
    // are listed as items but not counted.
    EXPECT_EQ(preloader.bytesTotal(), 100 + 20 + 300 + 80);
    EXPECT_EQ(preloader.bytesLoaded(), 0);

    // step() returns whether work is left, not whether it loaded something. The fourth call loads
    // the 80 bytes of the intro and returns false, so 500 never enters the list.
    std::vector<double> progress;
    while (preloader.step(0)) progress.push_back(preloader.bytesLoaded());
    const std::vector<double> steps = {100, 120, 420};  // one item a step at no budget
    EXPECT_EQ(progress, steps);
    EXPECT_TRUE(preloader.packageDone());
    EXPECT_TRUE(preloader.allDone()) << "nothing beyond the package until the game names it";

    // The window: in the order named, each once, without what the folder lacks.
    tv::AssetWindow named;
    for (const char* image : {"scene2", "bg_login", "nowhere", "scene2"}) named.image(image);
    named.sound("intro");
    named.sound("SntS1");
    preloader.keepReady(named);
    std::vector<std::string> window;
    for (auto& item : preloader.window()) window.push_back(item.name);
    EXPECT_EQ(window, (std::vector<std::string>{"scene2", "bg_login", "intro", "SntS1"}));
    EXPECT_FALSE(preloader.allDone());
    // Four names are in the window, so three steps report more to do and the fourth finishes the
    // last and returns false.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(preloader.step(0));
    EXPECT_FALSE(preloader.step(0));
    EXPECT_TRUE(preloader.allDone());
    EXPECT_EQ(preloader.bytesLoaded(), preloader.bytesTotal());
}

// Uses a real canvas and real PNG files, since it asks which images the canvas holds after each
// change of window.
TEST(Preload, ANewWindowLetsGoOfAllElseButWhatTheScreenShows) {
    tvtest::TempDir dir("tavora-preload-");
    for (const char* image : {"bg_login", "scene1", "scene2"})
        tvtest::writeSolidPng(dir.path / "img" / (std::string(image) + ".png"), 8, 8,
                              {0, 0, 255, 255});
    tvtest::SurfaceCanvas target(64, 64, dir.str());
    tv::SdlCanvas& canvas = *target.canvas;
    tv::Preloader preloader(dir.str(), &canvas, nullptr);
    auto only = [](const char* image) {
        tv::AssetWindow w;
        w.image(image);
        return w;
    };
    // Runs the preloader until step() has nothing left, which also gives it the chance to release
    // what the new window dropped.
    auto settle = [&] {
        while (preloader.step(100)) {
        }
    };
    settle();
    ASSERT_TRUE(canvas.holdsImage("bg_login")) << "the package, for the first screens";
    // keepReady() only sets the new window; both loading scene1 and letting go of bg_login wait
    // for step().
    preloader.keepReady(only("scene1"));
    EXPECT_TRUE(canvas.holdsImage("bg_login")) << "nothing goes before the next step";
    settle();
    EXPECT_TRUE(canvas.holdsImage("scene1"));
    EXPECT_FALSE(canvas.holdsImage("bg_login")) << "neither named nor on the screen";

    // Drawing scene2 makes the canvas hold it although no window names it. Being drawn in the
    // current frame is what must keep it through the steps below.
    canvas.beginFrame();
    canvas.drawImage("scene2", {0, 0, 8, 8}, tv::Transform{}, 1);  // on the screen, not named
    preloader.keepReady(only("scene1"));
    settle();
    EXPECT_TRUE(canvas.holdsImage("scene1"));
    EXPECT_TRUE(canvas.holdsImage("scene2"));

    // Starting a frame without drawing scene2 ends its protection, and the empty window names
    // nothing, so both scenes must go.
    canvas.beginFrame();  // a frame without it
    preloader.keepReady({});
    settle();
    EXPECT_FALSE(canvas.holdsImage("scene1"));
    EXPECT_FALSE(canvas.holdsImage("scene2"));
}

// With no items, packageDone() is true before any step, so a caller waiting for the package goes
// straight on instead of waiting forever.
TEST(Preload, NoAssetFolderIsAPackageAlreadyComplete) {
    tv::Preloader preloader("/nonexistent", nullptr, nullptr);
    EXPECT_TRUE(preloader.items().empty());
    EXPECT_TRUE(preloader.packageDone());
    EXPECT_EQ(preloader.bytesLoaded(), preloader.bytesTotal());
}

}  // namespace
