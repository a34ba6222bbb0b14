#pragma once
// Placing a photo in the picture's frame: the grown-up drags it and makes it bigger or smaller
// until the frame shows what they want, then drags a box over what the picture is about. All of
// it in the picture's own units (620 x 300), drawn at a smaller scale on the editor's panel.
#include <optional>

#include "exercise/QuestionData.h"
#include "platform/core/DisplayObject.h"
#include "platform/services/PictureImport.h"

namespace tv {
class Input;
class Scheduler;
}  // namespace tv

namespace tavora {

class PhotoPlacer : public tv::Container {
  public:
    enum class Mode { Place, Box };
    static constexpr double kMaxZoom = 4;  // times the least zoom that fills the frame
    static constexpr int kLeastBox = 30;   // picture units a side, for a box to count

    PhotoPlacer(tv::Input& input, tv::Scheduler& scheduler, tv::OpenedPicture picture);
    // Call once it has joined the tree.
    void build();

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    // Makes the photo bigger (> 1) or smaller about the frame's middle, always filling the frame.
    void zoom(double factor);
    // The part of the photo the frame shows, in the photo's own pixels.
    tv::Rect crop() const;
    // The box over what the picture is about, in picture units; nullopt until one is drawn.
    std::optional<Rect> subject() const;
    const tv::OpenedPicture& picture() const { return picture_; }

  private:
    void placePhoto(double left, double top, double width);
    void startBox();
    void followBox();
    void endBox();
    void showBox(tv::Rect box);

    tv::Input& input_;
    tv::Scheduler& scheduler_;
    tv::OpenedPicture picture_;
    Mode mode_ = Mode::Place;
    double leastWidth_ = 0;  // the photo's width in picture units when it just fills the frame
    tv::Point anchor_;       // the corner a box is drawn from
    std::optional<tv::Rect> box_;
    unsigned long following_ = 0;
};

}  // namespace tavora
