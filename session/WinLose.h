#pragma once
// The result screen's two animations: the win animation `score5mainmovie` (a child cheering,
// confetti, cheers and claps) and the gentle lose animation `BoyZeroScore` (the owl waving,
// with a cheer). Both rest on frame 1, start from frame 2 and, after one run, rest on frame 2.
#include "platform/core/AssetLibrary.h"

namespace tavora {

class AppRoot;

constexpr int kWinFrames = 185;
constexpr int kLoseFrames = 173;

void registerWinLose(AppRoot& root, tv::AssetLibrary& assets);

}  // namespace tavora
