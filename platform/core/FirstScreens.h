#pragma once
// Which images and sounds the first screens need (loading, intro, login, registration): what the
// loading screen waits for, on every backend. The sum gate, home and all after them come later,
// named in a window or at their first use.
#include <string>

namespace tv {

enum class AssetKind { Image, Sound };

bool neededByTheFirstScreens(AssetKind kind, const std::string& name);

}  // namespace tv
