// Requests, sounds and the root's reports as the harness sees them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/headless/Harness.h"

using namespace tv;

namespace {

// A screen object that asks for something and keeps what it hears.
struct Asker {
    // What the asker was told, in order of arrival. The prefix says which of the two callbacks
    // ran, so one vector comparison checks outcome, text and order together.
    std::vector<std::string> heard;
    // Both callbacks keep a plain pointer to this object, so the Asker has to outlive the
    // requests. The tests declare it before the Harness, which is therefore destroyed first.
    void ask(Runtime& rt, const std::string& url, Owner owner) {
        rt.services().http->get(
            url, owner, [this](const std::string& body) { heard.push_back("done:" + body); },
            [this](const std::string& why) { heard.push_back("failed:" + why); });
    }
};

// A root that reports to the driver and lets it read one field.
class ReportingRoot : public Clip, public Inspectable {
  public:
    // Three positions, of which only 2 has a label. Each script needs its own copy of p, because
    // the loop variable changes while the scripts are being set.
    explicit ReportingRoot(Runtime& rt) : Clip("AppRoot", 3), rt_(rt) {
        addLabel("home", 2);
        for (int p = 1; p <= 3; ++p)
            setScript(p, [this, p] {
                // The sim service is tested for null first, so the root also works where no driver
                // is listening. Position 1 reports an empty label, position 2 reports "home".
                if (auto* sim = rt_.services().sim) sim->enteredPosition(p, currentLabel());
            });
    }
    // The value is returned as JSON text, so 7 becomes "7". An unknown name gives nullopt, which
    // the caller can tell apart from a field whose value is empty.
    std::optional<std::string> fieldJson(const std::string& name) const override {
        if (name == "countScore") return std::to_string(countScore);
        return std::nullopt;
    }
    // Starts the sound first and then tells the driver which field holds its channel. The report
    // adds a name to the sound's event and makes no second one: the test below sees one event with
    // channel "Snd", and null for a sound played without a report.
    void playOn(ChannelPtr& field, const char* fieldName, const std::string& sound) {
        field = rt_.services().audio->play(sound);
        if (auto* sim = rt_.services().sim) sim->soundStarted(sound, fieldName);
    }
    // The field must already hold a channel, as it is used without a check. The silent channel put
    // in at the end keeps it usable, so a second stopOn can still call stop().
    void stopOn(ChannelPtr& field, const char* fieldName) {
        field->stop();
        if (auto* sim = rt_.services().sim) sim->channelStopped(fieldName);
        field = rt_.services().audio->silent();
    }
    int countScore = 7;
    ChannelPtr Snd;

  private:
    Runtime& rt_;
};

}  // namespace

// Covers the three ways a request can end: a 200 passes its body on, a 500 and a lost connection
// go to the failure callback. It then checks that an answered request cannot be answered again.
TEST(HarnessRequests, RepliesAndFailuresReachTheirCallbacksInTheLoop) {
    Asker asker;
    auto screen = std::make_shared<Container>("screen");
    Harness h([&](Runtime& rt) {
        rt.stage().addChild(screen);
        for (const char* url : {"http://a/1", "http://a/2", "http://a/3"})
            asker.ask(rt, url, screen);
    });
    // The setup function runs inside start(), so there is nothing to answer before this call.
    h.start();
    // A copy taken while all three are waiting. Its ids are still needed further down, when
    // h.requests() has become empty.
    auto pending = h.requests();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].url, "http://a/1");

    EXPECT_TRUE(h.reply(pending[0].id, 200, "<ok/>"));
    // A server error is an answer, but it counts as a failure, and the callback hears the status
    // instead of the body "oops".
    EXPECT_TRUE(h.reply(pending[1].id, 500, "oops"));
    EXPECT_TRUE(h.fail(pending[2].id));
    EXPECT_EQ(asker.heard, (std::vector<std::string>{"done:<ok/>", "failed:HTTP status 500",
                                                     "failed:connection failed"}));
    EXPECT_TRUE(h.requests().empty());

    // The first reply used up request 1, so this one is refused with a message that names the id,
    // and the asker hears nothing new.
    Outcome again = h.reply(pending[0].id, 200, "twice");
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error, "no pending request 1");
    EXPECT_EQ(asker.heard.size(), 3u);

    std::vector<std::string> urls;
    // The event log keeps the requests in the order they were asked, even after they have been
    // answered.
    for (auto& e : h.events())
        if (e.kind == Event::Kind::Request) urls.push_back(e.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"http://a/1", "http://a/2", "http://a/3"}));
}

TEST(HarnessRequests, CallbacksOfARemovedOwnerNeverRun) {
    Asker asker;
    std::shared_ptr<Container> screen = std::make_shared<Container>("screen");
    Harness h([&](Runtime& rt) {
        rt.stage().addChild(screen);
        asker.ask(rt, "http://a/early", screen);
        asker.ask(rt, "http://a/late", screen);
    });
    h.start();
    auto pending = h.requests();
    ASSERT_EQ(pending.size(), 2u);
    // One answer is ready before the screen goes, the other comes after; neither may run.
    ASSERT_TRUE(h.headless().http().reply(pending[0].id, 200, "x"));
    // Removing the child takes the screen off the stage, and the reset below gives up the test's
    // own pointer. The setup lambda captured that pointer by reference, so it keeps no copy.
    h.stage().removeChild(screen.get());
    screen.reset();
    // The reply is still accepted, since the request itself is pending. Only the callback is
    // dropped, because its owner is gone.
    EXPECT_TRUE(h.reply(pending[1].id, 200, "y"));
    // A second of virtual time gives a late callback every chance to show itself before the check.
    h.advance(1000);
    EXPECT_TRUE(asker.heard.empty());
}

TEST(HarnessEvents, TheRootNamesTheChannelOfEachSoundAndStop) {
    std::shared_ptr<ReportingRoot> root;
    Harness h([&](Runtime& rt) {
        root = std::make_shared<ReportingRoot>(rt);
        rt.stage().addChild(root);
    });
    // Set before the sound is played, so that its end can be checked to the millisecond: it still
    // plays at 2499 and has ended at 2500.
    h.headless().audio().setDuration("SntS3", 2500);
    h.start();
    root->playOn(root->Snd, "Snd", "SntS3");
    h.headless().runtime().services().audio->play("NotASoundFile");  // played and forgotten
    // A flush lets no virtual time pass. The two advances that follow add up to 2500, which is the
    // time stamped on the later events.
    h.flush();
    EXPECT_TRUE(root->Snd->playing());
    h.advance(2499);
    EXPECT_TRUE(root->Snd->playing());
    h.advance(1);
    EXPECT_FALSE(root->Snd->playing());
    root->playOn(root->Snd, "Snd", "SntS3");
    root->stopOn(root->Snd, "Snd");
    root->stopOn(root->Snd, "Snd");  // a silent channel: nothing to report
    // Position 2 carries this label, so its script reports the last "enter" event.
    root->haltAt("home");
    h.flush();

    std::vector<std::string> lines;
    for (auto& e : h.events()) lines.push_back(eventJson(e));
    // Six events in all. The first sound running out at 2500 makes no event, and the two stopOn
    // calls make a single "stop".
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"ev":"enter","t":0,"position":1,"label":""})",
                         R"({"ev":"sound","t":0,"name":"SntS3","channel":"Snd"})",
                         R"({"ev":"sound","t":0,"name":"NotASoundFile","channel":null})",
                         R"({"ev":"sound","t":2500,"name":"SntS3","channel":"Snd"})",
                         R"({"ev":"stop","t":2500,"channel":"Snd"})",
                         R"({"ev":"enter","t":2500,"position":2,"label":"home"})",
                     }));
    // The duration is kept in the event but left out of its JSON, so it is checked here. The sound
    // without a set duration gets the default.
    EXPECT_EQ(h.events()[1].duration, 2500);
    EXPECT_EQ(h.events()[2].duration, RecordingAudio::kDefaultDurationMs);
    EXPECT_EQ(h.field("countScore"), "7");
    EXPECT_FALSE(h.field("noSuchField").has_value());
}

// Each service call in the setup function leaves one event at time 0, in call order. The quotes in
// the page address must come out escaped in the JSON.
TEST(HarnessEvents, LinksWebViewsVolumeAndExitAreRecorded) {
    Harness h([](Runtime& rt) {
        auto& s = rt.services();
        s.urls->open("mailto:help@example.org");
        auto view = s.webViews->create();
        view->load("http://site/page?a=\"b\"");
        view->attach();
        // Loading HTML replaces the address by about:blank, so the detach that follows reports
        // about:blank and no longer the first page.
        view->loadHtml("<p>hi</p>");
        view->detach();
        s.audio->setVolume(0.25);
        // Exit is recorded as an event and a flag. The process goes on, which lets the test read
        // both afterwards.
        s.lifecycle->exit();
    });
    h.start();
    std::vector<std::string> lines;
    for (auto& e : h.events()) lines.push_back(eventJson(e));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"ev":"url","t":0,"url":"mailto:help@example.org"})",
                         R"({"ev":"web","t":0,"op":"load","url":"http://site/page?a=\"b\""})",
                         R"({"ev":"web","t":0,"op":"attach","url":"http://site/page?a=\"b\""})",
                         R"({"ev":"web","t":0,"op":"loadHtml","url":"about:blank"})",
                         R"({"ev":"web","t":0,"op":"detach","url":"about:blank"})",
                         R"({"ev":"volume","t":0,"value":0.25})",
                         R"({"ev":"exit","t":0})",
                     }));
    EXPECT_TRUE(h.headless().lifecycle().exited);
}

TEST(HarnessStore, PresetValuesAreThereAtStartAndOnlyBeforeIt) {
    std::optional<std::string> seenAtStart;
    Harness h([&](Runtime& rt) {
        // Read inside the setup function to prove that the preset was in place before the app's
        // own code ran.
        seenAtStart = rt.services().stores->open("ScoreDetails")->readText("keepMc");
    });
    EXPECT_TRUE(h.preset("keepMc", std::string("2")));
    h.start();
    EXPECT_EQ(seenAtStart, "2");
    // Once started, the harness refuses a preset and the store keeps "2", as the next check shows.
    EXPECT_FALSE(h.preset("keepMc", std::string("1")));
    // A stored text is printed with its JSON quotes, and a key that does not exist prints as null.
    EXPECT_EQ(storeValueJson(h.stored("keepMc")), "\"2\"");
    EXPECT_EQ(storeValueJson(h.stored("absent")), "null");
}

TEST(HarnessStore, TheAppGoingToTheBackgroundCommitsTheStore) {
    // mkdtemp needs the six X at the end and replaces them in place, so afterwards tmpl holds the
    // name of the new directory.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavora-harness-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    HeadlessOptions options;
    options.dataDir = tmpl;
    {
        Harness h(
            [](Runtime& rt) {
                auto store = rt.services().stores->open("ScoreDetails");
                store->write("timerSet", 120.0);
                store->write("rendomflag", true);
            },
            options);
        h.start();
        // Going inactive commits what was written so far, timerSet and rendomflag. The write below
        // comes after that commit, so discarding takes away just "later".
        h.headless().setActive(false);
        h.headless().runtime().services().stores->open("ScoreDetails")->write("later", 1.0);
        h.headless().stores().discardUncommitted();  // then the phone ends the app
    }
    // A second harness on the same directory, with no setup function and no start, so what it
    // finds can only have come from disk.
    Harness again(nullptr, options);
    EXPECT_EQ(storeValueJson(again.stored("timerSet")), "120");
    EXPECT_EQ(storeValueJson(again.stored("rendomflag")), "true");
    EXPECT_EQ(storeValueJson(again.stored("later")), "null");
    std::filesystem::remove_all(tmpl);
}
