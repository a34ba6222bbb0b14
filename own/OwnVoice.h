#pragma once
// The voice of a family's own sentence: the grown-up's recording, or the speech engine; and the
// single words of the tile-words aid, which only the speech engine can say for an own sentence.
#include <string>

#include "platform/core/Clip.h"

namespace tavora {

class AppRoot;

// Says own question `number`'s sentence on the narration channel (root.Snd).
void sayOwnSentence(AppRoot& root, int number);
// Says one word of an own sentence on the tiles' word channel (root.WordSnd); nothing where the
// device has no speech engine.
void sayOwnWord(AppRoot& root, const std::string& word);
// The sentence clip of own question `number`: it starts by itself and says the sentence at the
// same frame as the game's own sentence clips.
std::shared_ptr<tv::Clip> makeOwnSentenceClip(AppRoot& root, int number);

}  // namespace tavora
