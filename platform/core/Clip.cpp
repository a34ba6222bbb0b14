#include "platform/core/Clip.h"

#include <cstdio>

namespace tv {

Clip::Clip(std::string name, int totalFrames)
    : Container(std::move(name)), totalFrames_(totalFrames < 1 ? 1 : totalFrames) {}

std::string Clip::currentLabel() const {
    for (auto& [label, frame] : labels_)
        if (frame == currentFrame_) return label;
    return {};
}

void Clip::addLabel(const std::string& label, int frame) { labels_[label] = frame; }

int Clip::frameOf(const std::string& label) const {
    auto it = labels_.find(label);
    return it == labels_.end() ? 0 : it->second;
}

void Clip::setScript(int frame, FrameScript script) { scripts_[frame] = std::move(script); }

void Clip::place(int from, int to, Factory make) {
    spans_.push_back({from, to, std::move(make), {}, false});
    if (currentFrame_ >= from && currentFrame_ <= to) updateSpans();
}

void Clip::haltAt(int frame) {
    playing_ = false;
    enterFrame(frame);
}

void Clip::playFrom(int frame) {
    auto keepAlive = shared_from_this();  // the frame's script may remove this clip
    playing_ = true;
    enterFrame(frame);
    haltIfAtEnd();
}

void Clip::haltAt(const std::string& label) {
    if (int f = frameOf(label))
        haltAt(f);
    else
        std::fprintf(stderr, "clip %s: no label \"%s\"\n", name.c_str(), label.c_str());
}

void Clip::playFrom(const std::string& label) {
    if (int f = frameOf(label))
        playFrom(f);
    else
        std::fprintf(stderr, "clip %s: no label \"%s\"\n", name.c_str(), label.c_str());
}

void Clip::tick() {
    if (!playing_) return;
    if (currentFrame_ >= totalFrames_) {
        if (!looping) {
            playing_ = false;
            return;
        }
        enterFrame(1);
        return;
    }
    auto keepAlive = shared_from_this();
    enterFrame(currentFrame_ + 1);
    haltIfAtEnd();
}

// Reaching the last frame halts a clip that does not loop, by a tick or by playFrom alike.
void Clip::haltIfAtEnd() {
    if (currentFrame_ >= totalFrames_ && !looping) playing_ = false;
}

void Clip::attached() {
    Container::attached();
    if (currentFrame_ == 0 && onStage()) enterFrame(1);
}

void Clip::enterFrame(int frame) {
    if (frame < 1) frame = 1;
    if (frame > totalFrames_) frame = totalFrames_;
    currentFrame_ = frame;
    std::uint64_t entry = ++entries_;
    auto keepAlive = shared_from_this();
    updateSpans();
    // A child joining may already have sent this clip on; that entry ran its own script.
    if (entries_ != entry) return;
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) {
        FrameScript script = it->second;  // a script may replace itself
        script();
    }
}

// Only crossing a range's edge changes its child: entering makes it afresh, leaving removes it.
// Moving inside keeps whatever is there, so a child that code removed stays removed until the
// range is entered again.
void Clip::updateSpans() {
    // By index: making and adding a child may run scripts that move this clip again.
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        bool inside = currentFrame_ >= spans_[i].from && currentFrame_ <= spans_[i].to;
        if (inside == spans_[i].entered) continue;
        spans_[i].entered = inside;
        if (inside) {
            DisplayPtr made = spans_[i].make ? spans_[i].make() : nullptr;
            spans_[i].instance = made;
            if (made) addChildAt(made, insertionIndexFor(i));
        } else {
            auto live = spans_[i].instance.lock();
            spans_[i].instance.reset();
            if (live && live->parent() == this)
                removeChild(live.get());  // not one code took elsewhere
        }
    }
}

// Timeline children keep the layer order of their spans, below anything added by code.
std::size_t Clip::insertionIndexFor(std::size_t spanIndex) const {
    std::size_t index = 0;
    for (std::size_t i = 0; i < spanIndex; ++i) {
        auto live = spans_[i].instance.lock();
        if (live && live->parent() == this) index = indexOf(live.get()) + 1;
    }
    return index;
}

void collectClips(DisplayObject& root, std::vector<std::weak_ptr<Clip>>& out) {
    if (auto* clip = dynamic_cast<Clip*>(&root))
        out.push_back(std::static_pointer_cast<Clip>(clip->shared_from_this()));
    if (auto* c = dynamic_cast<Container*>(&root))
        for (auto& child : c->children()) collectClips(*child, out);
}

TimelineTick::TimelineTick(DisplayObject& root) {
    std::vector<std::weak_ptr<Clip>> clips;
    collectClips(root, clips);
    clips_.reserve(clips.size());
    for (auto& weak : clips) clips_.push_back({weak, weak.lock()->entries_});
}

void TimelineTick::advance() {
    for (auto& [weak, entries] : clips_) {
        auto clip = weak.lock();
        // A clip removed by an earlier clip's script in this tick does not move.
        if (clip && clip->onStage() && clip->isPlaying() && clip->entries_ == entries) clip->tick();
    }
}

}  // namespace tv
