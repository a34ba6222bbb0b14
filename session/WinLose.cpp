#include "session/WinLose.h"

#include <cmath>
#include <vector>

#include "app/AppRoot.h"
#include "exercise/AnswerAnimations.h"
#include "platform/core/Clip.h"

namespace tavora {

namespace {

constexpr int kWinSoundFrames[] = {3, 63, 124};
constexpr int kLoseSoundFrames[] = {3, 56, 115};
constexpr double kCentreX = 512, kGround = 640;
// The confetti layer's height, how fast it falls (units a frame) and where it lands on the grass.
constexpr double kConfettiHeight = 400, kConfettiFall = 4, kConfettiFloor = 620;
constexpr int kConfettiLayers = 3;  // enough to cover the sky at every moment of the loop

// The animations run once from frame 2 to their last frame, which sends them back to rest on 2.
void addRun(tv::Clip& clip, int last, std::function<void(double t)> pose) {
    for (int f = 1; f <= last; ++f) clip.setScript(f, [pose, f] { pose(f <= 2 ? 0 : f - 2); });
    clip.setScript(last, [&clip, pose, last] {
        pose(last - 2);
        clip.haltAt(2);
    });
}

// Copies of the confetti layer stacked one above the other, falling together and wrapping by one
// layer's height, so the sky stays full without a seam; nothing falls below the grass line.
std::shared_ptr<tv::Container> makeConfettiShower(const tv::AssetLibrary& assets,
                                                  std::vector<Sprite*>& layers) {
    auto shower = std::make_shared<tv::Container>("confetti");
    shower->setMask(shower->addChild(std::make_shared<tv::RectShape>(
        "sky", tv::Size{1024, kConfettiFloor}, tv::Color::rgb(0xFFFFFF))));
    for (int i = 0; i < kConfettiLayers; ++i) {
        auto layer = std::make_shared<Sprite>(assets, "win_confetti");
        layers.push_back(layer.get());
        shower->addChild(layer);
    }
    return shower;
}

tv::DisplayPtr makeWin(AppRoot& root, const tv::AssetLibrary& assets) {
    auto clip = std::make_shared<tv::Clip>("score5mainmovie", kWinFrames);
    std::vector<Sprite*> layers;
    auto confetti = makeConfettiShower(assets, layers);
    auto kid = std::make_shared<Sprite>(assets, "win_character", tv::Point{150, 396});
    clip->addChild(confetti);
    clip->addChild(kid);
    tv::Container* c = confetti.get();
    Sprite* k = kid.get();
    auto pose = [c, layers, k](double t) {
        // Three happy jumps, one with each cheer, then a sway; confetti showers down the whole
        // time.
        double beat = std::fmod(t, 60.0);
        double jump = beat < 24 ? std::sin(M_PI * beat / 24) : 0;
        k->at(kCentreX, kGround + 10 - 46 * jump);
        k->rotation = 4 * wave(t, 48);
        k->scaleY = 1 + 0.05 * wave(t, 12);
        const double fallen = std::fmod(t * kConfettiFall, kConfettiHeight);
        for (int i = 0; i < kConfettiLayers; ++i)
            layers[i]->at(kCentreX, fallen + (i - 0.5) * kConfettiHeight);
        c->alpha = t < 4 ? t / 4 : 1;
    };
    addRun(*clip, kWinFrames, pose);
    for (int f : kWinSoundFrames) {
        clip->setScript(f, [&root, pose, f] {
            pose(f - 2);
            root.playOn(root.Sndnew, "BoyWin");
            root.playOn(root.Sndnew, "Claps");
        });
    }
    return clip;
}

tv::DisplayPtr makeLose(AppRoot& root, const tv::AssetLibrary& assets) {
    auto clip = std::make_shared<tv::Clip>("BoyZeroScore", kLoseFrames);
    auto owl = std::make_shared<Sprite>(assets, "lose_character", tv::Point{150, 300});
    clip->addChild(owl);
    Sprite* o = owl.get();
    auto pose = [o](double t) {
        // The owl rocks gently from foot to foot and bobs, as if humming along.
        o->at(kCentreX + 24 * wave(t, 96), kGround + 6 - 10 * std::fabs(wave(t, 48)));
        o->rotation = 5 * wave(t, 48);
    };
    addRun(*clip, kLoseFrames, pose);
    for (int f : kLoseSoundFrames) {
        clip->setScript(f, [&root, pose, f] {
            pose(f - 2);
            root.playOn(root.Sndnew, "BoyWin");
        });
    }
    return clip;
}

}  // namespace

void registerWinLose(AppRoot& root, tv::AssetLibrary& assets) {
    assets.registerClass("score5mainmovie", [&root, &assets] { return makeWin(root, assets); });
    assets.registerClass("BoyZeroScore", [&root, &assets] { return makeLose(root, assets); });
}

}  // namespace tavora
