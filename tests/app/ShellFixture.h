#pragma once
// A launched game under the headless harness, and the moves the shell tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppRoot.h"
#include "app/GameEntry.h"
#include "platform/headless/Harness.h"

namespace tavora::testing {

inline tv::HeadlessOptions optionsIn(const std::string& dataDir = {}) {
    tv::HeadlessOptions options;
    options.dataDir = dataDir;
    return options;
}

inline std::unique_ptr<tv::Harness> makeGame(tv::HeadlessOptions options = {}) {
    return std::make_unique<tv::Harness>(
        [](tv::Runtime& r) {
            registerAssets(r);
            startGame(r);
        },
        options);
}

inline AppRoot& rootOf(tv::Harness& h) {
    for (auto& child : h.stage().children())
        if (auto* root = dynamic_cast<AppRoot*>(child.get())) return *root;
    throw std::runtime_error("no application root on the stage");
}

// Loading, then the whole intro (109 frames at 24 a second) and a little more.
constexpr tv::Millis kThroughIntro = 6000;

// Positions the root entered, in order, from the harness's events.
inline std::vector<int> positionsEntered(const tv::Harness& h) {
    std::vector<int> out;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Enter) out.push_back(e.position);
    return out;
}

struct TempDir {
    TempDir() {
        path =
            std::filesystem::temp_directory_path() /
            ("tavora-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path;
};

}  // namespace tavora::testing
