#pragma once
// Where on the scene picture a reward plays: clear of what the sentence is about.
#include <vector>

#include "exercise/QuestionData.h"
#include "platform/core/Geometry.h"

namespace tavora {

// The scene picture on the question screen's stage.
inline constexpr tv::Rect kScenePicture{168, 56, 620, 300};
// Units a reward keeps off every subject box.
inline constexpr int kRewardMargin = 8;

// The roomiest rectangle of the picture that keeps kRewardMargin off every subject box: the one
// whose shorter side is longest, of those the largest (the whole picture when there is no
// subject, an empty rectangle when the subjects leave no room).
tv::Rect rewardArea(const std::vector<Rect>& subjects);

}  // namespace tavora
