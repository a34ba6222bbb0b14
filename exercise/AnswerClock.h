#pragma once
// The clock face shared by the 30 question screens: `CKL` with its seconds text `t` and its
// hand `sh`, turned 6 degrees a second.
#include "platform/core/AssetLibrary.h"

namespace tv {
class TextBox;
}

namespace tavora {

class AppRoot;

constexpr double kClockHandStep = 6;  // degrees a second: one turn a minute

// The seconds text and the hand of the clock face on screen (nullptr when it is not there).
tv::TextBox* clockText(const AppRoot& root);
tv::DisplayObject* clockHand(const AppRoot& root);

// Hand to 0 degrees, text to "0".
void resetClockFace(AppRoot& root);

void registerClockFace(AppRoot& root, tv::AssetLibrary& assets);

}  // namespace tavora
