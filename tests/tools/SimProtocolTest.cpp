// The driver's protocol over a scene of our own: one answer a command, after the events it caused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "JsonCheck.h"
#include "platform/core/Json.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/store/SqliteStore.h"
#include "tools/sim/SimSession.h"

using namespace tv;

namespace {

// A clip with two positions whose children each serve some of the commands: a button for tap, a
// tile and a slot for drag, a masked box for focus and type. Handlers leave their outcome in the
// public fields, and fieldJson hands these to the get command.
class SceneRoot : public Clip, public Inspectable {
  public:
    explicit SceneRoot(Runtime& rt) : Clip("AppRoot", 2), rt_(rt) {
        addLabel("home", 2);
        // Position 1 has no label, so its entry event carries an empty one; position 2 reports
        // "home".
        setScript(1, [this] { report(1); });
        setScript(2, [this] { report(2); });
    }
    // Kept apart from the constructor because weak_from_this() is empty until a shared_ptr owns
    // the object. startScene therefore makes the root, puts it on the stage and only then calls
    // this.
    void build() {
        auto button = std::make_shared<RectShape>("playBtn", Size{100, 50}, Color::rgb(0x00AA00));
        button->x = 50, button->y = 50;
        // The button is the root's child: it must not own the root, or neither is ever freed.
        button->on(PointerEventType::Click, [this](const PointerEvent&) {
            // The order of the steps in this handler is the order of the events in the expected
            // transcript: request, sound, then the entry to position 2. The space in the address
            // is left as it is, and the request event must show it unescaped.
            rt_.services().http->get(
                "http://server/ann?u=" + std::string("a b"), weak_from_this(),
                [this](const std::string& body) { lastReply = body; },
                [this](const std::string&) { lastReply = "failed"; });
            Snd = rt_.services().audio->play("SntS1");
            if (auto* sim = rt_.services().sim) sim->soundStarted("SntS1", "Snd");
            haltAt("home");
        });
        addChild(button);
        auto slot = std::make_shared<RectShape>("Ans11", Size{80, 64}, Color::rgb(0xDDDDDD));
        slot->x = 500, slot->y = 500;
        addChild(slot);
        auto tile = std::make_shared<RectShape>("Qus11", Size{80, 64}, Color::rgb(0xFFCC00));
        tile->x = 300, tile->y = 200;
        // Plain pointers, because a handler that held its own tile by shared_ptr would keep it
        // alive for good. The root owns both shapes as children.
        RectShape* t = tile.get();
        RectShape* s = slot.get();
        tile->on(PointerEventType::Press, [this, t](const PointerEvent&) {
            // The slot at 500,500 lies inside these bounds, so the drag can reach it.
            rt_.input().startDrag(*t, {0, 0, 944, 704});
        });
        tile->on(PointerEventType::Release, [this, t, s](const PointerEvent&) {
            rt_.input().stopDrag();
            // Judged once, at the moment of release; passing over the slot during the drag leaves
            // the field unchanged.
            placed = overlaps(*t, *s);
        });
        addChild(tile);
        auto login = std::make_shared<Container>("mcLogin");
        auto password = std::make_shared<TextBox>("Password", Size{200, 40});
        password->editable = true;
        password->masked = true;
        login->addChild(password);
        addChild(login);
        // Sent while start is being handled, so it takes id 1 and its event precedes the answer to
        // start. Its handlers do nothing, so answering it with 404 leaves lastReply alone.
        rt_.services().http->get(
            "http://server/start", weak_from_this(), [](const std::string&) {},
            [](const std::string&) {});
        rt_.services().lifecycle->onActivate = [this] { lifecycle += "+"; };
        rt_.services().lifecycle->onDeactivate = [this] { lifecycle += "-"; };
        // Written and never committed by the scene itself.
        rt_.services().stores->open("ScoreDetails")->write("scene", std::string("built"));
    }
    // Returns finished JSON text, not a plain value: strings must go through jsonString, and the
    // "letters" array is passed on verbatim. nullopt is what makes get answer "unknown field".
    std::optional<std::string> fieldJson(const std::string& name) const override {
        if (name == "lastReply") return jsonString(lastReply);
        if (name == "placed") return jsonBool(placed);
        if (name == "letters") return R"(["a","b"])";
        if (name == "lifecycle") return jsonString(lifecycle);
        return std::nullopt;
    }
    // The body of the button's last reply, or "failed" when that request failed; empty until one
    // of them happens.
    std::string lastReply;
    std::string lifecycle;  // "-" for each deactivation, "+" for each activation
    bool placed = false;
    ChannelPtr Snd;

  private:
    // The sim service is tested for null first, so the scene can also run where nobody is
    // listening.
    void report(int position) {
        if (auto* sim = rt_.services().sim) sim->enteredPosition(position, currentLabel());
    }
    Runtime& rt_;
};

void startScene(Runtime& rt) {
    auto root = std::make_shared<SceneRoot>(rt);
    rt.stage().addChild(root);
    root->build();
}

// Feeds the lines to a new session until handle returns false, and returns events and answers
// mixed in the order they were printed.
std::vector<std::string> runScript(const std::vector<std::string>& script,
                                   HeadlessOptions options = {}) {
    std::vector<std::string> out;
    tavora::sim::SimSession session(startScene, options,
                                    [&](const std::string& line) { out.push_back(line); });
    for (auto& line : script)
        if (!session.handle(line)) break;
    return out;
}

}  // namespace

TEST(SimProtocol, AChildsSessionReadsAsJsonLines) {
    // Request 2 is answered before request 1, so replies need not follow the order of sending. The
    // body reaches the driver as \n, which becomes a line break, and \\n, which becomes a
    // backslash and an n. The start after quit must add no line at all.
    auto out = runScript({
        "set keepMc text 2",
        "start",
        "requests",
        "tap playBtn",
        "reply 2 200 line one\\nline two \\\\n",
        "get lastReply",
        "reply 1 404 not here",
        "drag Qus11 Ans11",
        "get placed",
        "get letters",
        "focus mcLogin/Password",
        "type s3cr\xC3\xA9t",
        "text Password",
        "store keepMc",
        "frame AppRoot",
        "advance 1000",
        "quit",
        "start",
    });
    // Events stand before the answer of the command that caused them. They all carry t 0 because
    // they happen before "advance 1000". The masked box still gives its real text, and keepMc, set
    // as text, comes back as the string "2" and not as a number.
    const std::vector<std::string> expected = {
        R"({"re":"set","ok":true})",
        R"({"ev":"enter","t":0,"position":1,"label":""})",
        R"({"ev":"request","t":0,"id":1,"url":"http://server/start"})",
        R"({"re":"start","ok":true})",
        R"({"re":"requests","ok":true,"value":[{"id":1,"url":"http://server/start","t":0}]})",
        R"({"ev":"request","t":0,"id":2,"url":"http://server/ann?u=a b"})",
        R"({"ev":"sound","t":0,"name":"SntS1","channel":"Snd"})",
        R"({"ev":"enter","t":0,"position":2,"label":"home"})",
        R"({"re":"tap","ok":true})",
        R"({"re":"reply","ok":true})",
        R"({"re":"get","ok":true,"value":"line one\nline two \\n"})",
        R"({"re":"reply","ok":true})",
        R"({"re":"drag","ok":true})",
        R"({"re":"get","ok":true,"value":true})",
        R"({"re":"get","ok":true,"value":["a","b"]})",
        R"({"re":"focus","ok":true})",
        R"({"re":"type","ok":true})",
        "{\"re\":\"text\",\"ok\":true,\"value\":\"s3cr\xC3\xA9t\"}",
        R"({"re":"store","ok":true,"value":"2"})",
        R"({"re":"frame","ok":true,"value":2,"label":"home"})",
        R"({"re":"advance","ok":true})",
        R"({"re":"quit","ok":true})",
    };
    EXPECT_EQ(out, expected);
    // The comparison above checks exact text; this checks that each line is also well-formed JSON
    // by itself.
    for (auto& line : out) EXPECT_TRUE(JsonReader::parse(line).has_value()) << line;
}

TEST(SimProtocol, WhatCannotBeDoneAnswersWithAReason) {
    struct Case {
        const char* line;
        const char* error;  // the start of the error text
    };
    // Several rows rely on the scene. Ans11 exists but has no handler, so there is nothing to hit.
    // "type hello" fails because no focus command in the table succeeds. Request 1 is really
    // pending, so "reply 1 twenty x" is refused for its status. An id of 0 counts as malformed,
    // whereas 77 is well formed but unknown.
    const Case cases[] = {
        {"tap Nobody", "no such object: Nobody"},
        {"tap Ans11", "nothing there to hit"},
        {"drag Qus11", "drag needs an object and a target"},
        {"drag Qus11 Nobody", "no such object: Nobody"},
        {"press 10", "press needs X Y"},
        {"move a b", "move needs X Y"},
        {"key sideways", "unknown key: sideways"},
        {"type hello", "no text box has the focus"},
        {"focus playBtn", "playBtn is not a text box"},
        {"clear Nobody", "no such object: Nobody"},
        {"reply 9 200 x", "no pending request 9"},
        {"reply one 200 x", "reply needs ID STATUS BODY"},
        {"reply 1 twenty x", "reply needs ID STATUS BODY"},
        {"fail 0", "fail needs a request id"},
        {"fail 77", "no pending request 77"},
        {"get nothing", "unknown field: nothing"},
        {"text playBtn", "playBtn is not a text box"},
        {"visible Nobody", "no such object: Nobody"},
        {"frame playBtn", "playBtn is not a clip"},
        {"advance soon", "advance needs a number of milliseconds"},
        {"advance -1", "advance needs a number of milliseconds"},
        {"set keepMc text 1", "stored values can only be set before start"},
        {"start", "already started"},
        {"shot", "shot needs a file name"},
        {"dance", "unknown command: dance"},
    };
    std::vector<std::string> script = {"start"};
    for (auto& c : cases) script.push_back(c.line);
    auto out = runScript(script);
    std::vector<Json> answers;
    for (auto& line : out) {
        auto json = JsonReader::parse(line);
        ASSERT_TRUE(json) << line;
        // Events carry "ev" instead of "re" and are left out, which leaves one answer for each
        // command.
        if ((*json)["re"]) answers.push_back(*json);
    }
    ASSERT_EQ(answers.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Index 0 is the answer to start, so case i has answer i + 1.
        const Json& a = answers[i + 1];
        SCOPED_TRACE(cases[i].line);
        // The answer names the first word of the line, even for an unknown command. For a line
        // without a space find gives npos, and substr then takes the whole line.
        EXPECT_EQ(a.str("re"),
                  std::string(cases[i].line).substr(0, std::string(cases[i].line).find(' ')));
        ASSERT_TRUE(a["ok"]);
        EXPECT_FALSE(a["ok"]->boolean);
        // rfind with position 0 tests for a prefix, so the wording after it may change freely.
        EXPECT_EQ(a.str("error").rfind(cases[i].error, 0), 0u) << a.str("error");
    }
}

TEST(SimProtocol, SetTakesTextFlagsAndNumbersBeforeStart) {
    // No start is needed to set or read stored values. The last three lines, blank or a comment,
    // get no answer, so 14 lines give 11 answers. The refused "set d" must leave nothing behind,
    // hence the null for d, and "12abc" is refused whole rather than read as 12.
    auto out = runScript({"set a text two words", "set b flag true", "set c number -2.5",
                          "set d flag yes", "set e number 12abc", "set f colour red", "set g",
                          "store a", "store b", "store c", "store d", "", "# a comment", "   "});
    const std::vector<std::string> expected = {
        R"({"re":"set","ok":true})",
        R"({"re":"set","ok":true})",
        R"({"re":"set","ok":true})",
        R"({"re":"set","ok":false,"error":"a flag is true or false"})",
        R"({"re":"set","ok":false,"error":"not a number: 12abc"})",
        R"x({"re":"set","ok":false,"error":"unknown kind of value: colour (text, flag or number)"})x",
        R"({"re":"set","ok":false,"error":"set needs KEY text|flag|number VALUE"})",
        R"({"re":"store","ok":true,"value":"two words"})",
        R"({"re":"store","ok":true,"value":true})",
        R"({"re":"store","ok":true,"value":-2.5})",
        R"({"re":"store","ok":true,"value":null})",
    };
    EXPECT_EQ(out, expected);
}

TEST(SimProtocol, UnescapesReplyBodies) {
    EXPECT_EQ(tavora::sim::unescapeBody(R"(a\nb)"), "a\nb");
    // Escapes are read from left to right: the two backslashes become one, and the n after them
    // stays a letter instead of making a line break.
    EXPECT_EQ(tavora::sim::unescapeBody(R"(a\\nb)"), "a\\nb");
    // Other escapes are left as they stand, and so is a single backslash at the end.
    EXPECT_EQ(tavora::sim::unescapeBody(R"(tab\t stays, end\)"), "tab\\t stays, end\\");
}

TEST(SimProtocol, PrintedEventsAreNotKept) {
    std::size_t printed = 0;
    tavora::sim::SimSession session(startScene, {}, [&](const std::string&) { ++printed; });
    session.handle("start");
    for (int i = 0; i < 200; ++i)
        session.handle("tap playBtn");  // a request, a sound, an entry each
    // Each tap prints at least a request, a sound and its answer, 200 x 3 = 600 lines, and start
    // adds its own. A session that kept them would grow with the length of the script.
    EXPECT_GT(printed, 600u);
    EXPECT_EQ(session.heldEvents(), 0u);
}

TEST(SimProtocol, BackgroundCommitsTheStoresAndForegroundComesBack) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder;
    // remove_all clears what an earlier one with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("tavora-sim-bg-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    HeadlessOptions options;
    options.dataDir = dir.string();
    // Declared outside the inner block so that the value read there can be checked after the
    // session has ended.
    std::optional<StoreValue> onDisk;
    std::vector<std::string> out;
    {
        // The block ends the session before its data folder is deleted at the end of the test.
        tavora::sim::SimSession session(startScene, options,
                                        [&](const std::string& l) { out.push_back(l); });
        // The first background comes before start and is refused, so it must not add a "-": one
        // real trip gives "-", and coming back makes it "-+".
        for (const char* line :
             {"background", "start", "background", "get lifecycle", "foreground", "get lifecycle"})
            session.handle(line);
        // Read while the session still runs: only the commit on going to the background put it
        // there.
        onDisk = SqliteStore((dir / "ScoreDetails.db").string()).read("scene");
    }
    std::vector<std::string> answers;
    // Answers are printed with "re" as their first key, so this prefix is enough to drop the
    // events.
    for (auto& line : out)
        if (line.rfind("{\"re\"", 0) == 0) answers.push_back(line);
    const std::vector<std::string> expected = {
        R"({"re":"background","ok":false,"error":"the game has not started"})",
        R"({"re":"start","ok":true})",
        R"({"re":"background","ok":true})",
        R"({"re":"get","ok":true,"value":"-"})",
        R"({"re":"foreground","ok":true})",
        R"({"re":"get","ok":true,"value":"-+"})",
    };
    EXPECT_EQ(answers, expected);
    // Asserted before the dereference: without a commit there would be no value to look at.
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(std::get<std::string>(*onDisk), "built");
    fs::remove_all(dir);
}
