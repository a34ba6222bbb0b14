// The desktop game, on SDL's own event queue and its real picture import: a picture file dropped on
// the window becomes the photo of a new sentence, is placed and boxed, and is made into the picture
// that is kept. Real time runs here (the intro plays), so every wait has a generous limit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/GameEntry.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/store/SqliteStore.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

tv::DisplayObject* findNamed(tv::DisplayObject& from, const std::string& name) {
    if (from.name == name && from.visible) return &from;
    if (auto* c = dynamic_cast<tv::Container*>(&from)) {
        if (!from.visible) return nullptr;
        for (auto& child : c->children())
            if (auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

class DesktopPhoto : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            // A kept sign-in, as an earlier visit left it: the game goes to the sum gate.
            tv::SqliteStoreProvider stores(data.path());
            auto settings = stores.open("ScoreDetails");
            settings->write("keepMc", std::string("2"));
            ASSERT_TRUE(settings->commit());
        }
        tv::SdlAppOptions options;
        options.dataDir = data.path();
        app = std::make_unique<tv::SdlApp>(options);
        ASSERT_TRUE(app->ready()) << app->error();
        tavora::registerAssets(app->runtime());
        tavora::startGame(app->runtime());
    }

    tv::DisplayObject* find(const std::string& name) {
        return findNamed(app->runtime().stage(), name);
    }

    // Turns the loop until `done` holds; fails naming what was awaited.
    void waitFor(const std::string& what, const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "waited in vain for " << what;
            app->turn();
            SDL_Delay(5);
        }
    }
    void waitForObject(const std::string& name) {
        waitFor(name, [&] { return find(name) != nullptr; });
    }

    tv::Point onWindow(tv::Point stage) { return app->runtime().stage().toWindow().apply(stage); }
    void pushButton(Uint32 type, tv::Point stage) {
        const tv::Point at = onWindow(stage);
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x), e.button.y = int(at.y);
        SDL_PushEvent(&e);
        app->turn();
    }
    void pushMotion(tv::Point stage) {
        const tv::Point at = onWindow(stage);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(at.x), e.motion.y = int(at.y);
        SDL_PushEvent(&e);
        app->turn();
    }
    // Real time for the screen to settle (a screen arms its buttons at its next frame).
    void settle(int ms = 400) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            app->turn();
            SDL_Delay(5);
        }
    }
    void tap(const std::string& name) {
        waitForObject(name);
        settle();
        const tv::Rect box = find(name)->boundsIn(&app->runtime().stage());
        const tv::Point centre{box.x + box.w / 2, box.y + box.h / 2};
        pushButton(SDL_MOUSEBUTTONDOWN, centre);
        pushButton(SDL_MOUSEBUTTONUP, centre);
        app->turn();
    }
    void type(const std::string& words) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, words.c_str(), sizeof e.text.text);
        SDL_PushEvent(&e);
        app->turn();
    }
    std::string textOf(const std::string& name) {
        auto* box = dynamic_cast<tv::TextBox*>(find(name));
        return box ? box->text() : std::string();
    }
    void dropFile(const std::string& path) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(path.c_str());
        SDL_PushEvent(&e);
        app->turn();
    }

    TempDir data;
    std::unique_ptr<tv::SdlApp> app;
};

TEST_F(DesktopPhoto, ADroppedPictureBecomesTheSentencesPhoto) {
    tap("parent_close_mc1");
    tap("SettingsBtn");
    tap("ownSentencesBtn");
    waitForObject("gateNumber1");
    type(std::to_string(std::stoi(textOf("gateNumber1")) + std::stoi(textOf("gateNumber2"))));
    tap("gateOkBtn");
    tap("ownAddBtn");
    type("Our cat sits on the mat.");
    tap("ownNextBtn");
    tap("ownPhotoChoice");

    dropFile(std::string(TAVORA_TEST_ASSET_DIR) + "/img/scene10.png");
    waitForObject("ownPhotoPlacer");
    tap("ownZoomIn");
    tap("ownMarkSubject");
    auto* placer = find("ownPhotoPlacer");
    const tv::Point from = placer->localToStage({200, 90}), to = placer->localToStage({440, 270});
    pushButton(SDL_MOUSEBUTTONDOWN, from);
    pushMotion(to);
    app->turn();
    pushButton(SDL_MOUSEBUTTONUP, to);
    tap("ownUsePhotoBtn");
    waitFor("the photo made to keep", [&] { return !find("ownPhotoPlacer"); });

    // What the frame shows now is the kept picture: the frame's size on this window.
    auto* card = dynamic_cast<tv::Container*>(find("ownPhotoFrame"));
    ASSERT_TRUE(card);
    auto* kept = card->child<tv::Bitmap>("picture");
    ASSERT_TRUE(kept);
    const tv::Size pixels = app->runtime().services().graphics->imageSize(kept->image);
    EXPECT_EQ(pixels.w, 620);
    EXPECT_EQ(pixels.h, 300);
    EXPECT_EQ(textOf("ownStepProblem"), "");
    tap("ownNextBtn");
    EXPECT_EQ(textOf("ownStepLine"), "Step 3 of 4: the voice");

    // A file that is no picture is refused with the game's line, and the photo stays.
    tap("ownBackBtn");
    const std::filesystem::path note = std::filesystem::path(data.path()) / "note.png";
    std::ofstream(note) << "not a picture at all";
    dropFile(note.string());
    waitFor("the refusal",
            [&] { return textOf("ownStepProblem") == "That picture could not be used."; });
    EXPECT_FALSE(find("ownPhotoPlacer"));
    EXPECT_TRUE(find("ownPhotoFrame"));
}

}  // namespace
