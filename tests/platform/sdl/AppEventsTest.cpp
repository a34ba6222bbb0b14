/*
 * Feeds hand-made SDL events to a real SdlApp and checks what reaches the game's side: clicks,
 * keys, edited text, lifecycle callbacks, saved values and dropped files. The fixture builds the
 * app over a temporary data folder, and each test stops at once if the app is not ready. A test
 * then registers its listeners through runtime(), queues events with the push helpers and calls
 * run(), which handles the queue and returns. Events wait in SDL's queue until then, so listeners
 * have to be in place before run() and their results are read after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CanvasSupport.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/store/SqliteStore.h"

namespace {

// The backend's window on SDL's offscreen driver; each run() draws one frame after handling
// whatever events were pushed before it.
class SdlAppEvents : public ::testing::Test {
  protected:
    // The app is created last, once the options it is given are filled in. The single frame makes
    // run() return by itself, so a test needs no exit event.
    SdlAppEvents() {
        options.dataDir = data.str();
        options.frames = 1;
        app = std::make_unique<tv::SdlApp>(options);
    }
    tv::Runtime& runtime() { return app->runtime(); }

    // SDL copies the event into its queue, so the helpers can build theirs on the stack.
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void pushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
        push(e);
    }
    void pushKey(SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.repeat = repeat;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        push(e);
    }
    void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed array. SDL_strlcpy cuts longer text to fit and
        // still ends it with a zero.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push(e);
    }
    void pushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        push(e);
    }

    // Declared before the app so that it is destroyed after it: the folder must outlive whatever
    // the app still writes while closing.
    tvtest::TempDir data{"tavora-app-"};
    tv::SdlAppOptions options;
    std::unique_ptr<tv::SdlApp> app;
};

TEST_F(SdlAppEvents, MouseClicksReachTheObjectUnderThePointer) {
    ASSERT_TRUE(app->ready()) << app->error();
    auto button =
        std::make_shared<tv::RectShape>("button", tv::Size{100, 100}, tv::Color::rgb(0x3366CC));
    // The button covers 100 to 200 on both axes, so the press and release at 150, 150 hit it and
    // the pair at 500, 500 miss. One click in total proves both halves.
    button->x = 100, button->y = 100;
    int clicks = 0;
    button->on(tv::PointerEventType::Click, [&](const tv::PointerEvent&) { ++clicks; });
    runtime().stage().addChild(button);

    pushButton(SDL_MOUSEBUTTONDOWN, 150, 150);
    pushButton(SDL_MOUSEBUTTONUP, 150, 150);
    pushButton(SDL_MOUSEBUTTONDOWN, 500, 500);
    pushButton(SDL_MOUSEBUTTONUP, 500, 500);
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlAppEvents, HardwareKeysMapToTheGamesKeys) {
    ASSERT_TRUE(app->ready()) << app->error();
    std::vector<tv::Key> keys;
    runtime().input().listenKeys(tv::KeyLevel::Application, [&](tv::Key k) { keys.push_back(k); });
    // Each game key is tried through two codes, a desktop one and its hardware counterpart, and a
    // plain letter must arrive as Other. That makes nine presses and nine expected entries; the
    // repeat pushed afterwards may not add a tenth.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_F1, SDLK_AC_HOME, SDLK_F2, SDLK_MENU,
                             SDLK_F3, SDLK_AC_SEARCH, SDLK_a})
        pushKey(code);
    pushKey(SDLK_ESCAPE, true);  // a held key counts once
    app->run();
    using K = tv::Key;
    EXPECT_EQ(keys, (std::vector<K>{K::Back, K::Back, K::Home, K::Home, K::Menu, K::Menu, K::Search,
                                    K::Search, K::Other}));
}

TEST_F(SdlAppEvents, TypingAndBackspaceEditTheFocusedBox) {
    ASSERT_TRUE(app->ready()) << app->error();
    auto box = std::make_shared<tv::TextBox>("name", tv::Size{200, 40});
    box->editable = true;
    runtime().stage().addChild(box);
    runtime().input().focus(box.get());
    // Focusing an editable box has to switch SDL's text input on, and clearing the focus below has
    // to switch it off again.
    EXPECT_TRUE(SDL_IsTextInputActive());

    pushText("Zo\u00e9");
    pushKey(SDLK_BACKSPACE);
    pushText("e!!!");
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_BACKSPACE, true);  // held down: it keeps deleting
    app->run();
    EXPECT_EQ(box->text(), "Zoe!");

    runtime().input().focus(nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlAppEvents, LosingAndRegainingTheWindowDeactivatesAndActivatesOnce) {
    ASSERT_TRUE(app->ready()) << app->error();
    std::vector<std::string> seen;
    tv::AppLifecycle& life = *runtime().services().lifecycle;
    life.onActivate = [&] { seen.push_back("activate"); };
    life.onDeactivate = [&] { seen.push_back("deactivate"); };
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);  // already in the background
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    app->run();
    // Four window events give two callbacks: the focus gained after the restore finds the app
    // already active, just as the minimize found it already in the background.
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(SdlAppEvents, ExitEndsTheLoopAndEveryStoreIsCommitted) {
    ASSERT_TRUE(app->ready()) << app->error();
    runtime().services().stores->open("settings")->write("volume", 0.5);
    // The exit is requested before the loop starts, and run() must still return 0.
    runtime().services().lifecycle->exit();
    EXPECT_EQ(app->run(), 0);
    // Destroying the app lets go of its store first, so the second provider reads what is on disk
    // and not what the app holds in memory.
    app.reset();
    tv::SqliteStoreProvider reopened(data.str());
    EXPECT_EQ(reopened.open("settings")->readNumber("volume"), 0.5);
}

}  // namespace

// A file dropped on the window reaches the game as its bytes, with its name and no folder; one
// that has gone before it could be read arrives empty.
TEST_F(SdlAppEvents, ADroppedFileArrivesAsItsBytes) {
    ASSERT_TRUE(app->ready()) << app->error();
    std::filesystem::path photo = data.path / "beach photo.jpg";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the drop is handled.
    std::ofstream(photo, std::ios::binary) << "JPEG bytes";
    std::vector<tv::FileInput> arrived;
    runtime().input().listenFiles({}, [&](const tv::FileInput& f) { arrived.push_back(f); });
    for (std::string path : {photo.string(), (data.path / "gone.png").string()}) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        // SDL's drop events carry a string that the receiver releases with SDL_free, so it has to
        // come from SDL's allocator; a pointer into path would also dangle by the time run() reads
        // it.
        e.drop.file = SDL_strdup(path.c_str());
        push(e);
    }
    EXPECT_EQ(app->run(), 0);
    // Stops here if a drop was lost, since the lines below index both entries.
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[0].name, "beach photo.jpg");
    EXPECT_EQ(std::string(arrived[0].bytes.begin(), arrived[0].bytes.end()), "JPEG bytes");
    EXPECT_EQ(arrived[1].name, "gone.png");
    EXPECT_TRUE(arrived[1].bytes.empty());
}
