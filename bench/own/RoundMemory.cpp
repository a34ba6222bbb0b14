// One whole round played right under the headless backend, then the process's peak memory
// (VmHWM) on stdout in KiB:
//     tavora_own_round_memory prepare DIR       stores 30 own sentences in DIR, each with a photo
//                                              of the largest size kept (250 KB) and a ten-second
//                                              recording, as an earlier session would have
//     tavora_own_round_memory tavoras|ours DIR  plays a round of the game's, or of those 30
#include <cstdio>
#include <fstream>
#include <string>

#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/core/Runtime.h"
#include "platform/headless/ScriptedVoice.h"
#include "platform/media/VorbisCodec.h"
#include "tests/exercise/RoundHarness.h"

namespace {

using namespace tavora;

long peakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

const char* const kTexts[] = {"Max has a red ball!",    "Grandma bakes a pie.",
                              "Is the dog's hat blue?", "We go to the park.",
                              "Mia can swim fast.",     "The cat naps in the sun."};

void storeThirtyOwnSentences(testing::RoundHarness& game) {
    auto recording = tv::encodeVorbis(tv::voiceLikeSound(9000, 500, 0.3, 16000), 16000);
    // A JPEG's size: its marker and then bytes that do not compress, up to the 250 KB kept.
    std::string photo = "\xFF\xD8\xFF\xE0";
    for (std::size_t i = 0; photo.size() < 250 * 1024; ++i) photo += char(i * 2654435761u >> 13);
    OwnStore store(game.root().runtime.services().stores->open(kOwnStoreName));
    for (int i = 0; i < 30; ++i) {
        OwnSentence s;
        s.text = kTexts[i % 6];
        s.picture.photo = photo;
        s.picture.subject = {200, 60, 200, 160};
        s.voice = {VoiceKind::Recording, std::string(recording->begin(), recording->end())};
        if (!layOutBoard(s) || store.save(s) != OwnStoreResult::Saved)
            std::fprintf(stderr, "not saved: %s\n", s.text.c_str());
    }
    game.root().runtime.services().stores->commitAll();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string step = argv[1];
    testing::RoundOptions options;
    options.dataDir = argv[2];
    testing::RoundHarness game(options);
    if (step == "prepare") {
        storeThirtyOwnSentences(game);
        return 0;
    }
    const bool ours = step == "ours";
    game.root().ScoreDetails->write("sentenceSet", ours ? "ours" : "tavoras");
    game.home();
    game.play();
    int asked = 0;
    while (game.label().rfind("qus", 0) == 0) {
        game.h.advance(1200);
        game.answerRight();
        ++asked;
        if (!game.advanceUntilMoved(30000)) break;
    }
    std::printf("%s %d %ld\n", ours ? "ours" : "tavoras", asked, peakKiB());
    return game.label() == "totalScore" ? 0 : 1;
}
