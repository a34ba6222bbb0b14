#pragma once
// The art and the motion of each of the 15 answer animations.
#include <string>
#include <vector>

#include "exercise/AnswerAnimations.h"

namespace tavora {

struct SpriteArt {
    SpriteArt(const char* image) : image(image) {}
    SpriteArt(const char* image, tv::Point pivot) : image(image), pivot(pivot) {}
    std::string image;
    tv::Point pivot{-1, -1};  // the sprite's centre unless given
};

struct AnswerKind {
    std::vector<SpriteArt> sprites;  // drawn in this order
    PoseFn pose;
};

// Kind 1..15; any other number gives kind 1.
const AnswerKind& answerKind(int kind);

}  // namespace tavora
