#pragma once
// The ticker: one line of text from the score server that crosses the bottom of the screen from
// right to left, over every screen, for as long as the server has something to say.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/core/UrlCoding.h"

namespace tv {
class AssetLibrary;
class Clip;
class TextBox;
}  // namespace tv

namespace tavora {

class AppRoot;

// The ticker's strip along the stage's bottom edge: what stays clear of the ticker keeps above it.
inline constexpr double kTickerStripHeight = 31;

class ScrollingAnnouncement : public std::enable_shared_from_this<ScrollingAnnouncement> {
  public:
    // Made once a run, when loading is complete; sends its first request at once.
    static std::shared_ptr<ScrollingAnnouncement> start(AppRoot& parent,
                                                        std::optional<std::string> hardwareAddress);
    ScrollingAnnouncement(AppRoot& parent, std::optional<std::string> hardwareAddress);

    // Sends the ticker request; the reply starts a new clip.
    void GetAnnouncement();
    // Takes the clip off the screen and asks again one second later.
    void removeAnnouncement();
    // The request failed: the clip goes and nothing more is asked in this run.
    void stopAnnouncement();

    const std::string& announcement() const { return announcement_; }
    // No announcement, or a failure: final for the run.
    bool ended() const { return ended_; }

  private:
    void showAnnouncement(const tv::UrlVariables& reply);
    void moveAlong();
    void removeClip();
    tv::TextBox* textField() const;

    AppRoot& parent_;
    std::optional<std::string> hardwareAddress_;
    std::string announcement_;
    std::weak_ptr<tv::Clip> clip_;
    tv::TimerPtr reloadTimer_;
    tv::CallbackId frameCallback_ = 0;
    bool ended_ = false;
};

// The library item mc_ScrollingAnnouncement: the strip along the bottom and the text field
// "txtAnnouncement" that moves.
void registerTickerClip(tv::AssetLibrary& assets);

}  // namespace tavora
