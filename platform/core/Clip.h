#pragma once
// Clips: numbered frames from 1, labels, frame scripts and a play head, plus a timeline that
// places children over frame ranges. Timelines run at kFrameRate frames a second.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/DisplayObject.h"

namespace tv {

constexpr int kFrameRate = 24;

class Clip : public Container {
  public:
    using FrameScript = std::function<void()>;
    using Factory = std::function<DisplayPtr()>;

    Clip(std::string name, int totalFrames);

    int totalFrames() const { return totalFrames_; }
    int currentFrame() const { return currentFrame_; }
    // The label of the current frame, or "" when it has none.
    std::string currentLabel() const;
    bool isPlaying() const { return playing_; }
    // A clip that loops goes back to frame 1 after its last frame; otherwise it halts there.
    bool looping = false;

    void addLabel(const std::string& label, int frame);
    int frameOf(const std::string& label) const;  // 0 when unknown
    void setScript(int frame, FrameScript script);
    // Places a child made by `make` over frames [from, to]; it is made afresh whenever the play
    // head enters the range and removed when it leaves. Layers stack in the order placed.
    void place(int from, int to, Factory make);

    // Go and halt: enter the frame (running its script) and stay.
    void haltAt(int frame);
    void haltAt(const std::string& label);
    // Go and continue: enter the frame and keep advancing until a frame halts.
    void playFrom(int frame);
    void playFrom(const std::string& label);
    void stop() { playing_ = false; }
    void play() { playing_ = true; }

    // One timeline tick: moves a playing clip one frame on.
    void tick();

  protected:
    // The clip rests on frame 1 from the moment it joins the stage.
    void attached() override;

  private:
    friend class TimelineTick;
    struct Span {
        int from, to;
        Factory make;
        std::weak_ptr<DisplayObject> instance;
        bool entered = false;  // the play head is inside the range
    };
    void enterFrame(int frame);
    void haltIfAtEnd();
    void updateSpans();
    std::size_t insertionIndexFor(std::size_t spanIndex) const;

    int totalFrames_;
    int currentFrame_ = 0;
    std::uint64_t entries_ = 0;  // frames entered so far; a nested entry supersedes an outer one
    bool playing_ = false;
    std::map<std::string, int> labels_;
    std::map<int, FrameScript> scripts_;
    std::vector<Span> spans_;
};

using ClipPtr = std::shared_ptr<Clip>;

// Every clip on the stage, playing or not, in drawing order.
void collectClips(DisplayObject& root, std::vector<std::weak_ptr<Clip>>& out);

// One timeline tick over a tree, made at the start of a step and advanced in its timeline phase.
// A clip sent to a frame in between (by input, a timer, another clip's script) shows that frame
// first and moves on at the next tick; clips that join meanwhile rest on frame 1. So every clip
// moves at most once a tick, whatever the drawing order.
class TimelineTick {
  public:
    explicit TimelineTick(DisplayObject& root);
    void advance();

  private:
    struct Entry {
        std::weak_ptr<Clip> clip;
        std::uint64_t entries;
    };
    std::vector<Entry> clips_;
};

}  // namespace tv
