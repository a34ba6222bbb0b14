/*
 * Builds the screen that ends a round and fills it in on each entry. makeResultScreen names the
 * children, and enterResultScreen finds them by those names and passes over any it does not find.
 * The share of right answers, countScore over perCategaryScore, sets both the width of the full
 * stars and the choice between the two animations. Entering also makes the reports, stops the
 * play-time clock and keeps the round.
 */
#include "session/ResultScreen.h"

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "reporting/ScoreReports.h"
#include "session/PlayTimeClock.h"
#include "session/PrepareAhead.h"
#include "session/RoundHistory.h"
#include "session/ScoreLine.h"

namespace tavora {

namespace {

constexpr double kStarsY = 60;
constexpr double kButtonsY = 652;
// Wide enough for "30 / 30" at the score's size with room either side.
constexpr tv::Rect kScorePlate{512 - 120, kStarsY + 86, 240, 64};

std::shared_ptr<tv::Container> makeStarBar(const tv::AssetLibrary& assets) {
    auto bar = std::make_shared<tv::Container>("starRate");
    auto full = assets.bitmap("stars_full");
    bar->x = (1024 - full->size.w) / 2;
    bar->y = kStarsY;
    bar->addChild(full);
    // The mask's width shows the share of the row earned.
    auto mask =
        std::make_shared<tv::RectShape>("starRateMsk", full->size, tv::Color::rgb(0xFFFFFF));
    // As a child of the bar the mask moves with it. It starts at full width; enterResultScreen
    // scales it down to the share.
    bar->setMask(bar->addChild(mask));
    return bar;
}

tv::DisplayPtr makeResultScreen(const tv::AssetLibrary& assets) {
    auto screen = std::make_shared<tv::Container>("TotalScoreScreen");
    screen->addChild(assets.bitmap("bg_result"));
    // The animations play behind the stars and the score, so the confetti never hides them.
    for (const char* clip : {"score5mainmovie", "BoyZeroScore"}) {
        // A clip the library lacks is left out, and enterResultScreen then finds nothing to play
        // under that name.
        if (!assets.hasClass(clip)) continue;
        auto made = assets.make(clip);
        made->name = std::string(clip) == "score5mainmovie" ? "winMc" : "lossMc";
        made->visible = false;
        screen->addChild(made);
    }
    auto empty = assets.bitmap("stars_empty", "starRateBack");
    empty->x = (1024 - empty->size.w) / 2;
    empty->y = kStarsY;
    screen->addChild(empty);
    screen->addChild(makeStarBar(assets));
    // The confetti falls behind a soft plate under the score, so no piece of it shows through a
    // thin stroke such as the "/".
    auto plate =
        std::make_shared<tv::RectShape>("scorePlate", tv::Size{kScorePlate.w, kScorePlate.h},
                                        tv::Color::rgb(0xFFFDF5), kScorePlate.h / 2);
    plate->x = kScorePlate.x;
    plate->y = kScorePlate.y;
    plate->alpha = 0.92;
    screen->addChild(plate);
    screen->addChild(makeLabel("resultScoreTxt", "", {312, kStarsY + 88, 400, 56}, 42,
                               tv::Color::rgb(0x2B3A67), tv::TextAlign::Center, true));
    // With a width of 240 for replay, the two middle buttons stand 24 either side of the centre,
    // 512: replay from 248 to 488, rate from 536.
    screen->addChild(makeButton(assets, "btn_replay", "replayMc", 512 - 24 - 240, kButtonsY));
    screen->addChild(makeButton(assets, "btn_rate", "rateme", 512 + 24, kButtonsY));
    screen->addChild(makeButton(assets, "btn_share_fb", "fshare", 40, kButtonsY));
    screen->addChild(
        makeButton(assets, "btn_share_fb", "btnfacebook", 1024 - 40 - 88 * 2 - 16, kButtonsY));
    screen->addChild(makeButton(assets, "btn_share_tw", "btntwitter", 1024 - 40 - 88, kButtonsY));
    return screen;
}

void setVisible(AppRoot& root, const char* name, bool shown) {
    if (auto* item = root.item(name)) item->visible = shown;
}

}  // namespace

std::string storeLink() { return std::string("market://details?id=") + TAVORA_STORE_PACKAGE; }

void enterResultScreen(AppRoot& root) {
    prepareRoundAhead(root, kOnResultScreen);
    setVisible(root, "winMc", false);
    setVisible(root, "lossMc", false);
    if (auto* replay = root.item("replayMc")) setClick(*replay, [&root] { replayMcClick(root); });
    // 12 right of 30 gives 0.4 of the row; a round without questions gives no stars instead of a
    // division by zero.
    const double share =
        root.perCategaryScore > 0 ? double(root.countScore) / root.perCategaryScore : 0;
    if (auto* mask = root.item("starRateMsk")) mask->scaleX = share;
    if (auto* score = root.itemAs<tv::TextBox>("resultScoreTxt"))
        score->setText(scoreLineText(root));
    const double percent =
        root.perCategaryScore > 0 ? root.countScore * 100.0 / root.perCategaryScore : 0;
    // Exactly 30 percent still loses: 9 of 30 shows lossMc, 10 of 30 shows winMc.
    const char* shown = percent <= kWinThresholdPercent ? "lossMc" : "winMc";
    if (auto* animation = root.itemAs<tv::Clip>(shown)) {
        animation->visible = true;
        animation->playFrom(2);
    }
    for (const char* share : {"fshare", "btnfacebook", "btntwitter"})
        setVisible(root, share, false);
    if (auto* rate = root.item("rateme")) {
        rate->visible = true;
        setClick(*rate, [&root] { rateme_click(root); });
    }
    // The clock runs until both reports are made and is stopped before the round is kept, so the
    // time no longer moves on while keepRound works.
    submitRoundScore(root);
    sendSessionDetails(root);
    stopPlayTimeClock(root);
    keepRound(root);
}

void replayMcClick(AppRoot& root) {
    root.soundtrack();
    root.gotoAndStop("home");
}

// Without a service for opening links the button does nothing.
void rateme_click(AppRoot& root) {
    if (auto* urls = root.runtime.services().urls) urls->open(storeLink());
}

// Registers a builder, not a screen. It refers to assets, so the library must outlive it.
void registerResultScreen(AppRoot&, tv::AssetLibrary& assets) {
    assets.registerClass("TotalScoreScreen", [&assets] { return makeResultScreen(assets); });
}

}  // namespace tavora
