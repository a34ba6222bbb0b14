#pragma once
// The art and the motion of each of the 15 answer animations.
#include <string>
#include <vector>

#include "exercise/AnswerAnimations.h"

namespace tavora {

struct AnswerKind {
    std::vector<std::string> images;  // one sprite each, drawn in this order
    PoseFn pose;
};

// Kind 1..15; any other number gives kind 1.
const AnswerKind& answerKind(int kind);

}  // namespace tavora
