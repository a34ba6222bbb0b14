#pragma once
// The game under the headless harness, brought to the account screens, with helpers to read
// and answer the account service's requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/AppRoot.h"
#include "app/GameEntry.h"
#include "platform/core/TextBox.h"
#include "platform/core/UrlCoding.h"
#include "platform/headless/Harness.h"

namespace tavora::testing {

// The catalogue the tests load: every message the account screens use, with its id in the text.
inline const char* kCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<ArrayOfMessage xmlns="urn:tavora:accounts">
  <Message><MessageID>3</MessageID><MessageText>msg 3: name and password</MessageText></Message>
  <Message><MessageID>4</MessageID><MessageText>msg 4: name</MessageText></Message>
  <Message><MessageID>5</MessageID><MessageText>msg 5: password</MessageText></Message>
  <Message><MessageID>6</MessageID><MessageText>msg 6: address</MessageText></Message>
  <Message><MessageID>9</MessageID><MessageText>msg 9: password rule</MessageText></Message>
  <Message><MessageID>84</MessageID><MessageText>msg 84: forgot name</MessageText></Message>
  <Message><MessageID>86</MessageID><MessageText>msg 86: welcome</MessageText></Message>
</ArrayOfMessage>)";

inline constexpr const char* kFallback =
    "There is no internet connectivity. Please try again later.";

// A request split into its method and its parameters, decoded, in the order sent.
struct SentRequest {
    tv::RequestId id = 0;
    std::string url;
    std::string method;
    std::string query;  // as sent, still encoded
    std::vector<std::pair<std::string, std::string>> params;
    std::string param(const std::string& name) const {
        for (auto& [n, v] : params)
            if (n == name) return v;
        return "<absent>";
    }
};

// One run of the app under the harness. Two sessions over the same data folder are two
// launches of the app on one device.
class Session {
  public:
    enum class Catalogue { Loaded, Empty, Missing };

    explicit Session(tv::HeadlessOptions options = {})
        : h(
              [](tv::Runtime& r) {
                  registerAssets(r);
                  startGame(r);
              },
              std::move(options)) {}

    tv::Harness h;

    AppRoot& root() { return *dynamic_cast<AppRoot*>(h.find("AppRoot")); }

    // Starts the app and plays through the intro, answering the catalogue request as given.
    void startApp(Catalogue catalogue = Catalogue::Loaded) {
        ASSERT_TRUE(h.start());
        h.advance(500);
        auto fetch = pending("GetAllMessageList");
        ASSERT_TRUE(fetch) << "the catalogue is fetched at start-up";
        if (catalogue == Catalogue::Loaded) {
            ASSERT_TRUE(h.reply(fetch->id, 200, kCatalogue));
        } else if (catalogue == Catalogue::Missing) {
            ASSERT_TRUE(h.fail(fetch->id));
        }
        h.advance(8000);
    }
    // The same, on to the login screen.
    void startToLogin(Catalogue catalogue = Catalogue::Loaded) {
        startApp(catalogue);
        ASSERT_TRUE(h.find("mcLogin")) << "the login screen is up";
    }

    // The oldest pending request of that method.
    std::optional<SentRequest> pending(const std::string& method) {
        for (auto& r : h.requests()) {
            SentRequest sent = split(r.id, r.url);
            if (sent.method == method) return sent;
        }
        return std::nullopt;
    }
    int pendingCount(const std::string& method) {
        int n = 0;
        for (auto& r : h.requests()) n += split(r.id, r.url).method == method;
        return n;
    }

    static SentRequest split(tv::RequestId id, const std::string& url) {
        SentRequest sent;
        sent.id = id;
        sent.url = url;
        const std::string marker = "VorloStaticApps.asmx/";
        auto at = url.find(marker);
        if (at == std::string::npos) return sent;
        std::string rest = url.substr(at + marker.size());
        auto q = rest.find('?');
        sent.method = rest.substr(0, q);
        sent.query = q == std::string::npos ? "" : rest.substr(q + 1);
        tv::UrlVariables vars = tv::UrlVariables::parse(sent.query);
        sent.params = vars.pairs();
        return sent;
    }

    void answer(const std::string& method, const std::string& body) {
        auto r = pending(method);
        ASSERT_TRUE(r) << "no pending " << method;
        ASSERT_TRUE(h.reply(r->id, 200, body));
    }
    void failRequest(const std::string& method) {
        auto r = pending(method);
        ASSERT_TRUE(r) << "no pending " << method;
        ASSERT_TRUE(h.fail(r->id));
    }

    void typeInto(const std::string& path, const std::string& text) {
        ASSERT_TRUE(h.clear(path));
        ASSERT_TRUE(h.tap(path)) << path;
        ASSERT_TRUE(h.type(text));
    }
    std::string text(const std::string& path) { return h.text(path).value_or("<no box>"); }
    tv::TextBox* box(const std::string& path) { return dynamic_cast<tv::TextBox*>(h.find(path)); }

    // The text of the open popup of a screen container, or nullopt when none is open.
    std::optional<std::string> popupText(const std::string& container) {
        if (!h.find(container + "/popupmc")) return std::nullopt;
        return h.text(container + "/popupmc/lblMsg");
    }
    void closePopup(const std::string& container) {
        ASSERT_TRUE(h.tap(container + "/popupmc/popup_close"));
    }

    std::optional<std::string> storedText(const std::string& key) {
        auto v = h.stored(key);
        if (!v) return std::nullopt;
        if (auto* s = std::get_if<std::string>(&*v)) return *s;
        return "<not text>";
    }
    std::optional<std::string> credential(const std::string& key) {
        return h.headless().credentials().get(key);
    }

    // Whether a tap on the button reaches a handler that does something: buttons are disarmed by
    // dropping their click listener.
    bool armed(const std::string& path) {
        auto* o = h.find(path);
        return o && o->listensTo(tv::PointerEventType::Click);
    }

    std::string currentLabel() { return root().labelOfPosition(root().currentFrame()); }

    // Types both boxes of the login screen and submits.
    void submitLogin(const std::string& name, const std::string& password) {
        typeInto("mcLogin/UserId", name);
        typeInto("mcLogin/Password", password);
        ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    }
    // Signs in with a user id from the service and lands on the sum gate.
    void signIn(const std::string& name = "mia", const std::string& password = "secret1!",
                bool keep = false) {
        if (keep) {
            ASSERT_TRUE(h.tap("mcLogin/keepme"));
        }
        submitLogin(name, password);
        answer("LoginUser",
               "<LoginResult><User><UserId>42</UserId></User><MessageType>S</MessageType></"
               "LoginResult>");
        h.advance(200);
    }
    // From the sum gate on to the home screen by closing the gate.
    void passGate() {
        ASSERT_TRUE(h.tap("parent_close_mc1"));
        h.advance(200);
        ASSERT_EQ(currentLabel(), "playfrm");
    }
};

class AccountTest : public ::testing::Test, public Session {};

// A data folder that two sessions share, removed at the end.
struct SharedDataDir {
    SharedDataDir() {
        path = std::filesystem::temp_directory_path() /
               ("tavora-account-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~SharedDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    tv::HeadlessOptions options() const {
        tv::HeadlessOptions o;
        o.dataDir = path.string();
        return o;
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path;
};

}  // namespace tavora::testing
