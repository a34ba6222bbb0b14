// The driver's web view commands over a scene of our own: the pages complete or fail only when
// the script says, a stopped load can never be finished, and every live view is listed.
#include <gtest/gtest.h>

#include "JsonCheck.h"
#include "platform/core/Json.h"
#include "tools/sim/SimSession.h"

using namespace tv;

namespace {

// Two views: one shows a page once it completes, the other counts its failures.
class PageScene : public Clip, public Inspectable {
  public:
    explicit PageScene(Runtime& rt) : Clip("AppRoot", 1) {
        // The order of creation gives the ids used by the scripts: this view is 1 and the spare
        // one is 2.
        page = rt.services().webViews->create();
        page->setViewport({22, 13, 924, 718});
        // Attaching waits for completion, so the listing shows "attached":false until the script
        // says "loaded 1".
        page->onComplete = [this] { page->attach(); };
        page->load("http://site/news");
        // Given no viewport, so it is listed with zeros, and it is never attached.
        spare = rt.services().webViews->create();
        spare->onError = [this](const std::string&) { ++failures; };
        spare->load("http://site/offline");
    }
    // The count is already valid JSON as bare digits, so it needs no quoting.
    std::optional<std::string> fieldJson(const std::string& name) const override {
        if (name == "failures") return std::to_string(failures);
        return std::nullopt;
    }
    WebViewPtr page, spare;
    int failures = 0;
};

// Every printed line must parse, events included, but only the answers are returned. Unlike a
// script that ends at quit, all lines are handed over whatever handle returns.
std::vector<std::string> answers(const std::vector<std::string>& script) {
    std::vector<std::string> out;
    auto game = [](Runtime& rt) { rt.stage().addChild(std::make_shared<PageScene>(rt)); };
    tavora::sim::SimSession session(game, {}, [&](const std::string& line) {
        EXPECT_TRUE(JsonReader::parse(line).has_value()) << line;
        if (line.rfind("{\"re\"", 0) == 0) out.push_back(line);
    });
    for (auto& line : script) session.handle(line);
    return out;
}

TEST(SimWeb, PagesFinishWhenTheScriptSaysAndOnlyOnce) {
    // "loaded 1" runs onComplete, which attaches the page; "loadfail 2" runs onError once, so
    // failures reads 1. Both loads are then over, and repeating either command is refused rather
    // than calling the handler again. The address stays listed even after a failure.
    auto out = answers({"start", "webviews", "loaded 1", "loadfail 2", "get failures", "webviews",
                        "loaded 1", "loadfail 2"});
    const std::vector<std::string> expected = {
        R"({"re":"start","ok":true})",
        R"({"re":"webviews","ok":true,"value":[)"
        R"({"id":1,"location":"http://site/news","attached":false,"loading":true,"viewport":{"x":22,"y":13,"w":924,"h":718}},)"
        R"({"id":2,"location":"http://site/offline","attached":false,"loading":true,"viewport":{"x":0,"y":0,"w":0,"h":0}}]})",
        R"({"re":"loaded","ok":true})",
        R"({"re":"loadfail","ok":true})",
        R"({"re":"get","ok":true,"value":1})",
        R"({"re":"webviews","ok":true,"value":[)"
        R"({"id":1,"location":"http://site/news","attached":true,"loading":false,"viewport":{"x":22,"y":13,"w":924,"h":718}},)"
        R"({"id":2,"location":"http://site/offline","attached":false,"loading":false,"viewport":{"x":0,"y":0,"w":0,"h":0}}]})",
        R"({"re":"loaded","ok":false,"error":"web view 1 has no load in flight"})",
        R"({"re":"loadfail","ok":false,"error":"web view 2 has no load in flight"})",
    };
    EXPECT_EQ(out, expected);
}

TEST(SimWeb, WhatCannotBeFinishedAnswersWithAReason) {
    struct Case {
        const char* line;
        const char* answer;
    };
    // Ids start at 1, so 0 is treated like a missing or non-numeric id, while 9 is a proper id
    // that no view has.
    const Case cases[] = {
        {"loaded 9", R"({"re":"loaded","ok":false,"error":"no web view 9"})"},
        {"loaded one", R"({"re":"loaded","ok":false,"error":"loaded needs a web view id"})"},
        {"loadfail", R"({"re":"loadfail","ok":false,"error":"loadfail needs a web view id"})"},
        {"loadfail 0", R"({"re":"loadfail","ok":false,"error":"loadfail needs a web view id"})"},
    };
    std::vector<std::string> script = {"start"};
    for (auto& c : cases) script.push_back(c.line);
    auto out = answers(script);
    ASSERT_EQ(out.size(), std::size(cases) + 1);
    // Answer 0 belongs to start, so the cases begin at 1.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(out[i + 1], cases[i].answer);
}

}  // namespace
