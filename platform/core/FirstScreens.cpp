/*
 * Decides by name alone: a sound must be exactly "intro", while an image qualifies unless its name
 * starts with a listed prefix.
 */
#include "platform/core/FirstScreens.h"

namespace tv {

bool neededByTheFirstScreens(AssetKind kind, const std::string& name) {
    if (kind == AssetKind::Sound) return name == "intro";
    for (const char* later : {"Qus", "Ans", "scene", "ani", "win_", "lose_", "stars_"})
        if (name.rfind(later, 0) == 0) return false;
    return true;
}

}  // namespace tv
