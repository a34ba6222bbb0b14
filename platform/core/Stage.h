#pragma once
// The stage: the root of the display tree, 1024 x 768 design units stretched to the window in x
// and y separately (no aspect kept).
#include "platform/core/DisplayObject.h"

namespace tv {

class Stage : public Container {
  public:
    static constexpr double kDesignWidth = 1024;
    static constexpr double kDesignHeight = 768;

    Stage() : Container("stage") {}

    void setWindowSize(int w, int h) { windowW_ = w, windowH_ = h; }
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    // Design units to window pixels.
    Transform toWindow() const {
        return Transform::scale(windowW_ / kDesignWidth, windowH_ / kDesignHeight);
    }
    Point windowToStage(Point p) const {
        return {p.x * kDesignWidth / windowW_, p.y * kDesignHeight / windowH_};
    }
    Rect contentBounds() const override { return {0, 0, kDesignWidth, kDesignHeight}; }

    // The topmost visible object under the point that listens to the pointer (nullptr: none).
    DisplayObject* pointerTargetAt(Point stagePoint);

    void renderAll(Canvas& canvas) const { render(canvas, toWindow(), 1.0); }

  private:
    int windowW_ = 1024, windowH_ = 768;
};

}  // namespace tv
