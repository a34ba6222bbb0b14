#pragma once
// Adding or changing one of the family's sentences, one step at a time: the sentence, its
// picture, its voice and its reward. Nothing reaches the device until Save, and then all of it
// at once.
#include <functional>
#include <optional>

#include "own/OwnSentence.h"

namespace tv {
class Container;
}

namespace tavora {

class AppRoot;

enum class EditorStep { Sentence, Picture, Voice, Reward };
constexpr int kEditorSteps = 4;

// Opens "ownEditor" over `panel` for a new sentence (nullopt) or a copy of `existing`; `saved`
// runs once it has been saved whole.
void openSentenceEditor(AppRoot& root, tv::Container& panel, std::optional<OwnSentence> existing,
                        std::function<void()> saved);

}  // namespace tavora
