#pragma once
// The speech engine: a sentence or a single word spoken at a beginner's pace, for a sentence of
// the family's own that has no recorded voice, and for the tile-words aid.
#include <string>

#include "platform/services/Audio.h"

namespace tv {

class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    // False where this device has no speech engine (or no English voice): then a sentence needs
    // a recorded voice and the tile-words aid is off for the family's own sentences. In the
    // browser the voices arrive a little after the page loads, so this may turn true later.
    virtual bool available() const = 0;
    // Speaks on the narration channel like a narration file: the returned channel plays until
    // the speech is done (that is the "done" signal) or is stopped. A quiet channel when the
    // engine is not available or the text is empty.
    virtual ChannelPtr speak(const std::string& sentence) = 0;
    // One word alone, a little slower still.
    virtual ChannelPtr speakWord(const std::string& word) = 0;
};

}  // namespace tv
