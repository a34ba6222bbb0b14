// One voice at a time: the sentence, a tile's word, a reward's jingle and the "uh-oh" never
// sound together, played at a child's pace through a whole round.
#include <gtest/gtest.h>

#include <map>

#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

struct Voice {
    std::string sound;
    tv::Millis from, to;
};

bool isVoice(const tv::Event& e) {
    if (e.name == kWrongAnswerSound) return true;
    const std::string channel = e.channel.value_or("");
    return channel == "Snd" || channel == "Sndnew" || channel == "WordSnd";
}

// Every voice heard since the last clearEvents() up to the result screen, from its start to its
// end or its stop.
std::vector<Voice> voices(const std::vector<tv::Event>& events) {
    std::vector<Voice> out;
    std::map<const tv::Channel*, std::size_t> open;
    for (const tv::Event& e : events) {
        if (e.kind == tv::Event::Kind::Enter && e.label == "totalScore") break;
        if (e.kind == tv::Event::Kind::Sound && isVoice(e)) {
            open[e.handle] = out.size();
            out.push_back({e.name, e.t, e.t + e.duration});
        } else if (e.kind == tv::Event::Kind::Stop) {
            auto it = open.find(e.handle);
            if (it == open.end()) continue;
            out[it->second].to = std::min(out[it->second].to, e.t);
            open.erase(it);
        }
    }
    return out;
}

// "A over B from t for d ms" for every two voices that sound at the same moment.
std::vector<std::string> overlaps(const std::vector<Voice>& heard) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < heard.size(); ++i)
        for (std::size_t j = i + 1; j < heard.size(); ++j) {
            const tv::Millis from = std::max(heard[i].from, heard[j].from);
            const tv::Millis to = std::min(heard[i].to, heard[j].to);
            if (to > from)
                out.push_back(heard[j].sound + " over " + heard[i].sound + " from " +
                              std::to_string(from) + " for " + std::to_string(to - from) + " ms");
        }
    return out;
}

// A child's pace: the first tile picked up 1 s after the question appears, then one every
// 0.8 s, each carried to its slot in 0.4 s. `wrong` swaps the first two tiles' slots.
void answerAtAChildsPace(RoundHarness& r, bool wrong) {
    QuestionScreen& s = *r.screen();
    r.h.advance(1000);
    const int tiles = static_cast<int>(s.data().tiles.size());
    for (int k = 1; k <= tiles; ++k) {
        const int slot = wrong && k <= 2 ? 3 - k : k;
        const tv::DisplayObject& tile = *s.tile(k);
        const tv::DisplayObject& target = *s.slot(slot);
        const tv::Point from{tile.x + 10, tile.y + 10}, to{target.x + 10, target.y + 10};
        r.h.press(from);
        for (int step = 1; step <= 4; ++step) {
            r.h.advance(100);
            r.h.move({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        }
        r.h.release(to);
        if (k < tiles) r.h.advance(400);
    }
}

TEST(OneVoice, AWholeRoundAtAChildsPaceNeverHasTwoVoicesAtOnce) {
    RoundHarness r({.shuffled = true, .seed = 3, .speaker = true, .tileWords = true});
    r.play();
    r.h.clearEvents();
    int played = 0;
    while (r.label().rfind("qus", 0) == 0 && played < 30) {
        answerAtAChildsPace(r, ++played % 4 == 0);
        ASSERT_TRUE(r.advanceUntilMoved(10000)) << "question " << r.question() << " never ended";
    }
    ASSERT_EQ(played, 30);
    ASSERT_EQ(r.label(), "totalScore");
    const std::vector<Voice> heard = voices(r.h.events());
    // The round was heard: sentences, words, jingles and the "uh-oh".
    EXPECT_EQ(r.soundsNamed(kWrongAnswerSound), 7);
    EXPECT_GE(heard.size(), 100u);
    EXPECT_EQ(overlaps(heard), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavora::testing
