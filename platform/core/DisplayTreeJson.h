#pragma once
#include <string>

#include "platform/core/DisplayObject.h"

namespace tv {

// The display tree below `root`: name, kind, stage bounds, visibility, frames, texts.
std::string displayTreeJson(const DisplayObject& root);

}  // namespace tv
