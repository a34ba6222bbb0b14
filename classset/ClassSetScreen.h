#pragma once
// "Class sets", opened from the grown-ups' list of their own sentences (behind its sum
// question): on a child's tablet, the code from the board typed in to add a class set, the
// sets held and the lines about withdrawn ones; for a signed-in grown-up, "Share with a class",
// the code shown large, the sets they share, and a way to change or withdraw each.
#include <memory>
#include <string>

#include "platform/core/Geometry.h"

namespace tv {
class Container;
}

namespace tavora {

class AppRoot;

void openClassSets(AppRoot& root, tv::Container& panel);

// At each entry to the home screen, every class set the tablet holds asks the service whether
// it changed (with its ETag) or was withdrawn; a tablet holding none sends nothing.
void refreshHeldClassSets(AppRoot& root);

// A wide target with its words on it, as large as the game's buttons: how these screens and the
// list's way in to them are drawn.
std::shared_ptr<tv::Container> wordButton(const std::string& name, const std::string& words,
                                          tv::Rect box);

}  // namespace tavora
