#pragma once
// The tutorial shown before a round: three narrated demonstrations of a sentence being built, one
// after the other, in a container over the home screen. The last one opens the round's first
// question; the skip button (wired with Play) leaves at any moment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exercise/QuestionData.h"
#include "platform/core/Clip.h"
#include "session/DemoPlan.h"

namespace tv {
class AssetLibrary;
class Bitmap;
}  // namespace tv

namespace tavora {

class AppRoot;

// One demonstration (`trainingMc1` to `trainingMc3`). Rests on frame 1; frame 2 starts its
// narration; its last frame hands on: to the container's "t2" or "t3", or, for the third, the
// root to `nextfrm`.
class TrainingClip : public tv::Clip {
  public:
    static constexpr int kParts = 3;
    static constexpr int kFrames[kParts] = {580, 513, 380};
    // Frames of each part's narration before it comes to the first word: the sentence is read
    // out first, and the hand waits for it.
    static constexpr int kLeadIn[kParts] = {144, 132, 72};

    // `board` may be absent when the question data could not be read: the hand and the
    // narration still play, over the picture alone.
    TrainingClip(AppRoot& root, const tv::AssetLibrary& assets, int part,
                 const QuestionData* board);

    int part() const { return part_; }
    std::string nextfrm;  // the third part's hand-over label

  private:
    void show(const DemoPose& pose);
    void handOn();

    AppRoot& root_;
    int part_;
    std::optional<DemoPlan> plan_;
    std::vector<std::shared_ptr<tv::Container>> tiles_;
    std::vector<tv::Size> tileSizes_;
    std::vector<std::shared_ptr<tv::Container>> slots_;
    std::shared_ptr<tv::Bitmap> hand_;
    std::shared_ptr<tv::Container> cheer_;
};

// The container `mainTrainingMc`: four resting frames (1 idle, 2 part one, "t2" part two,
// "t3" part three), the three parts, `skipBtn` and the text `nextfrm`.
class MainTraining : public tv::Clip {
  public:
    static constexpr int kFrames = 4;

    MainTraining(AppRoot& root, const tv::AssetLibrary& assets,
                 const std::vector<QuestionData>& boards);

  private:
    void startPart(int part);  // 0: none
};

// The demonstration boards (31 to 33) of the question data compiled into the game; empty when
// they cannot be read.
std::vector<QuestionData> loadTrainingBoards();

}  // namespace tavora
