#pragma once
// The game on its home screen under the headless harness, with what the overlay tests read: the
// pieces on the root, the recording web views and the requests waiting for an answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/UrlCoding.h"
#include "platform/headless/RecordingWeb.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {

inline const std::vector<std::string> kOverlayPieces{"Preloader", "bgRectangle", "borderRectangle",
                                                     "closebtn"};

// One run of the game, on its home screen.
class OverlayGame {
  public:
    RoundHarness r;

    AppRoot& root() { return r.root(); }
    tv::DisplayObject* piece(const std::string& name) { return root().getChildByName(name); }
    // The overlay's pieces that are on the root now, bottom to top.
    std::vector<std::string> piecesUp() {
        std::vector<std::string> up;
        for (auto& child : root().children())
            for (auto& name : kOverlayPieces)
                if (child->name == name) up.push_back(name);
        return up;
    }
    tv::Point at(const std::string& name) {
        auto* p = piece(name);
        return p ? tv::Point{p->x, p->y} : tv::Point{-1, -1};
    }

    static std::shared_ptr<tv::RecordingWebView> recording(const tv::WebViewPtr& view) {
        return std::dynamic_pointer_cast<tv::RecordingWebView>(view);
    }
    std::vector<std::shared_ptr<tv::RecordingWebView>> views() {
        return r.h.headless().webViews().views();
    }
    std::vector<std::shared_ptr<tv::RecordingWebView>> attachedViews() {
        std::vector<std::shared_ptr<tv::RecordingWebView>> out;
        for (auto& v : views())
            if (v->attached()) out.push_back(v);
        return out;
    }

    // The newest waiting request whose address holds `marker`.
    std::optional<tv::RecordingHttp::Request> pending(const std::string& marker) {
        std::optional<tv::RecordingHttp::Request> found;
        for (auto& req : r.h.requests())
            if (req.url.find(marker) != std::string::npos) found = req;
        return found;
    }
    int pendingCount(const std::string& marker) {
        int n = 0;
        for (auto& req : r.h.requests()) n += req.url.find(marker) != std::string::npos;
        return n;
    }
    static tv::UrlVariables query(const std::string& url) {
        auto q = url.find('?');
        return tv::UrlVariables::parse(q == std::string::npos ? "" : url.substr(q + 1));
    }
    void answer(const std::string& marker, const std::string& body, int status = 200) {
        auto req = pending(marker);
        ASSERT_TRUE(req) << "nothing waits for " << marker;
        ASSERT_TRUE(r.h.reply(req->id, status, body));
        r.h.advance(0);
    }
    void failRequest(const std::string& marker) {
        auto req = pending(marker);
        ASSERT_TRUE(req) << "nothing waits for " << marker;
        ASSERT_TRUE(r.h.fail(req->id));
        r.h.advance(0);
    }
};

class OverlayTest : public ::testing::Test, public OverlayGame {};

}  // namespace tavora::testing
