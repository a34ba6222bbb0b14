// The peak memory of a whole round in the game's real window: 30 of the family's own sentences
// (each a photo of a picture's size and a ten-second recording) beside the game's 30 sentences,
// each round in a process of its own, in the same run. The peak counts from the round's first
// question (as the start-up bench counts a round's).
//
//   tavora_own_round_window_bench                      both rounds, and the ratio
//   tavora_own_round_window_bench prepare DIR          the stores of an earlier session in DIR
//   tavora_own_round_window_bench tavoras|ours DIR     one round; its peak in KiB on stdout
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/AppRoot.h"
#include "app/GameEntry.h"
#include "bench/BenchDisplay.h"
#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/headless/ScriptedVoice.h"
#include "platform/media/VorbisCodec.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/render/AssetPaths.h"
#include "platform/sdl/store/SqliteStore.h"

namespace {

using namespace tavora;

long peakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const char* const kTexts[] = {"Max has a red ball!",    "Grandma bakes a pie.",
                              "Is the dog's hat blue?", "We go to the park.",
                              "Mia can swim fast.",     "The cat naps in the sun."};

int prepare(const std::string& dir) {
    tv::SqliteStoreProvider stores(dir);
    auto settings = stores.open("ScoreDetails");
    settings->write("keepMc", std::string("2"));  // a remembered login: no login screen
    settings->write("trainingFlag", true);        // no tutorial
    auto recording = tv::encodeVorbis(tv::voiceLikeSound(9000, 500, 0.3, 16000), 16000);
    OwnStore own(stores.open(kOwnStoreName));
    const std::filesystem::path art = std::filesystem::path(tv::defaultAssetDir()) / "img";
    for (int i = 0; i < 30; ++i) {
        OwnSentence s;
        s.text = kTexts[i % 6];
        s.picture.photo = fileBytes(art / ("scene" + std::to_string(i + 1) + ".png"));
        s.picture.subject = {200, 60, 200, 160};
        s.voice = {VoiceKind::Recording, std::string(recording->begin(), recording->end())};
        if (!layOutBoard(s) || own.save(s) != OwnStoreResult::Saved) return 1;
    }
    stores.commitAll();
    return 0;
}

AppRoot* rootOf(tv::Runtime& runtime) {
    for (auto& child : runtime.stage().children())
        if (auto* root = dynamic_cast<AppRoot*>(child.get())) return root;
    return nullptr;
}

void runFor(tv::SdlApp& app, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        app.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int playRound(bool ours, const std::string& dir) {
    tv::SdlAppOptions options;
    options.dataDir = dir;
    tv::SdlApp app(options);
    if (!app.ready()) return 1;
    registerAssets(app.runtime());
    startGame(app.runtime());
    runFor(app, 6);  // loading and the intro
    AppRoot* root = rootOf(app.runtime());
    if (!root) return 1;
    root->gotoAndStop("playfrm");
    runFor(app, 0.5);
    root->sentenceSet = ours ? SentenceSet::Ours : SentenceSet::Tavoras;
    fixRoundQuestions(*root);
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    for (int n = 1; n <= root->perCategaryScore; ++n) {
        root->gotoAndStop(questionLabel(n));
        runFor(app, 0.6);    // the picture drawn, the sentence begun
        root->soundtrack();  // as judging the sentence does: the narration stops
    }
    std::printf("%ld\n", peakKiB());
    return 0;
}

long measured(const std::string& self, const std::string& step, const std::string& dir) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen((self + " " + step + " " + dir).c_str(), "r"),
                                              pclose);
    long kib = -1;
    if (!out || std::fscanf(out.get(), "%ld", &kib) != 1) return -1;
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::ensureDisplay(argc, argv)) return 0;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("http_proxy", "http://127.0.0.1:9", 1);  // every request fails at once
    if (argc == 3 && std::string(argv[1]) == "prepare") return prepare(argv[2]);
    if (argc == 3) return playRound(std::string(argv[1]) == "ours", argv[2]);

    char dir[] = "/tmp/tavora-own-window-XXXXXX";
    if (!mkdtemp(dir) || prepare(dir) != 0) return 1;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const long tavoras = measured(self, "tavoras", dir), ours = measured(self, "ours", dir);
    std::filesystem::remove_all(dir);
    if (tavoras <= 0 || ours <= 0) {
        std::printf("the game's window could not be opened\n");
        return 1;
    }
    std::printf("a round in the window, peak memory from its first question:\n");
    std::printf("  the game's 30 sentences          %7.1f MiB\n", tavoras / 1024.0);
    std::printf("  30 own (photo, recording each)   %7.1f MiB  (%.3fx; goal: within 1.1x)\n",
                ours / 1024.0, double(ours) / tavoras);
    return 0;
}
