#include "reporting/ScrollingAnnouncement.h"

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"
#include "reporting/AnnouncementReplies.h"
#include "reporting/ScoreServer.h"

namespace tavora {

namespace {

constexpr const char* kClipName = "scrollingAnnouncement";
constexpr const char* kTextName = "txtAnnouncement";
constexpr double kStageW = tv::Stage::kDesignWidth;
constexpr double kStageH = tv::Stage::kDesignHeight;
constexpr double kStep = 2;       // units a frame
constexpr double kTextRoom = 20;  // added to the width of the laid-out text
constexpr tv::Millis kReloadWait = 1000;
// The text's line: its box starts 29 units above the bottom of the stage, so the tails of its
// letters end a few units above the strip's bottom edge.
constexpr double kTextHeight = 29;
constexpr double kTextSize = 15;

tv::DisplayPtr makeTickerClip(const tv::AssetLibrary& assets) {
    auto clip = std::make_shared<tv::Clip>("mc_ScrollingAnnouncement", 1);
    auto strip = assets.bitmap("ticker_bar", "strip");
    strip->size = {kStageW, kTickerStripHeight};
    strip->y = kStageH - kTickerStripHeight;
    clip->addChild(strip);
    auto text = makeLabel(kTextName, "", {kStageW + 2, kStageH - kTextHeight, 0, kTextHeight},
                          kTextSize, tv::Color::rgb(0xFFFFFF), tv::TextAlign::Left, true);
    text->wordWrap = false;
    clip->addChild(text);
    return clip;
}

}  // namespace

std::shared_ptr<ScrollingAnnouncement> ScrollingAnnouncement::start(
    AppRoot& parent, std::optional<std::string> hardwareAddress) {
    // The first request cannot go out from the constructor: weak_from_this is empty until a
    // shared_ptr owns the ticker.
    auto ticker = std::make_shared<ScrollingAnnouncement>(parent, std::move(hardwareAddress));
    ticker->GetAnnouncement();
    return ticker;
}

ScrollingAnnouncement::ScrollingAnnouncement(AppRoot& parent,
                                             std::optional<std::string> hardwareAddress)
    : parent_(parent), hardwareAddress_(std::move(hardwareAddress)) {}

void ScrollingAnnouncement::GetAnnouncement() {
    // Also stops the tick of a reload timer that was still waiting when the ticker ended.
    if (ended_) return;
    tv::UrlVariables vars;
    vars.set("hardwareaddress", hardwareAddress_.value_or("null"));
    vars.set("game_name", kScoreGameName);
    vars.set("version", "1.1.1");
    vars.set("apptype", "free");
    vars.set("AppOS", systemFamily(parent_));
    std::weak_ptr<ScrollingAnnouncement> self = weak_from_this();
    // With no HTTP client this returns 0 and runs neither callback, so the end has to be marked
    // after the call.
    tv::RequestId sent = callScoreServer(
        parent_, "GetCurrentAnnouncement.aspx", vars, self,
        [self](const tv::UrlVariables& reply) {
            if (auto ticker = self.lock()) ticker->showAnnouncement(reply);
        },
        [self] {
            if (auto ticker = self.lock()) ticker->stopAnnouncement();
        });
    if (sent == 0) stopAnnouncement();  // it could not be sent at all
}

// A reply without an `announcement` variable has nothing to show either, and is read as "0".
void ScrollingAnnouncement::showAnnouncement(const tv::UrlVariables& reply) {
    std::string text = reply.get("announcement").value_or("0");
    if (readsAsZero(text)) {
        ended_ = true;
        return;
    }
    announcement_ = text;
    auto clip = parent_.runtime.assets().makeAs<tv::Clip>("mc_ScrollingAnnouncement");
    if (!clip) return;
    clip->name = kClipName;
    parent_.addChild(clip);
    // Remembered weakly: once the clip is destroyed, clip_ locks to null and moveAlong ends the
    // run.
    clip_ = clip;
    tv::TextBox* field = textField();
    if (!field) return;
    field->x = kStageW + 2;
    field->y = kStageH - kTextHeight;
    field->setText(announcement_);
    // Stays 0 without graphics, leaving a box of just kTextRoom units.
    double laidOut = 0;
    if (auto* graphics = parent_.runtime.assets().graphics())
        laidOut = graphics->textWidth(field->format, announcement_);
    // The width sets how long the run lasts: text 300 units wide makes a box of 320, which must
    // reach x = -322 before the run ends.
    field->size.w = laidOut + kTextRoom;
    // The lambda holds a bare this, so the owner passed with it has to be this same ticker.
    frameCallback_ =
        parent_.runtime.scheduler().everyFrame(weak_from_this(), [this] { moveAlong(); });
}

void ScrollingAnnouncement::moveAlong() {
    auto clip = clip_.lock();
    tv::TextBox* field = textField();
    // The run ends when the box is 2 units past the left edge, or early if the clip or its text
    // has gone; either way the next request is still scheduled.
    if (!clip || !field || field->x <= -(field->width() + 2)) {
        parent_.runtime.scheduler().cancel(frameCallback_);
        // Zero means no callback is running, which stopAnnouncement tests before cancelling.
        frameCallback_ = 0;
        removeAnnouncement();
        return;
    }
    // Screens and pieces added since lie beneath it.
    parent_.bringToTop(clip.get());
    field->x -= kStep;
}

void ScrollingAnnouncement::removeAnnouncement() {
    removeClip();
    reloadTimer_ = parent_.runtime.scheduler().makeTimer(kReloadWait, 0);
    reloadTimer_->onTick(weak_from_this(), [this](tv::Timer& timer) {
        // One tick is enough, since every run makes a timer of its own.
        timer.stop();
        GetAnnouncement();
    });
    reloadTimer_->start();
}

// A reload timer still waiting is not stopped here; its tick finds ended_ set and sends nothing.
void ScrollingAnnouncement::stopAnnouncement() {
    ended_ = true;
    if (frameCallback_) parent_.runtime.scheduler().cancel(frameCallback_);
    frameCallback_ = 0;
    removeClip();
}

void ScrollingAnnouncement::removeClip() {
    // The clip may be gone already, or no longer a child of the parent, so both are checked before
    // removal.
    if (auto clip = clip_.lock())
        if (parent_.contains(clip.get())) parent_.removeChild(clip.get());
    clip_.reset();
}

// The pointer does not keep the clip alive, so callers fetch it afresh and do not store it.
tv::TextBox* ScrollingAnnouncement::textField() const {
    auto clip = clip_.lock();
    return clip ? clip->child<tv::TextBox>(kTextName) : nullptr;
}

void registerTickerClip(tv::AssetLibrary& assets) {
    // The maker runs later, whenever a clip is asked for, so the library must still exist then.
    const tv::AssetLibrary* a = &assets;
    assets.registerClass("mc_ScrollingAnnouncement", [a] { return makeTickerClip(*a); });
}

}  // namespace tavora
