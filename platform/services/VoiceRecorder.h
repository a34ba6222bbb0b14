#pragma once
// Recording a grown-up's voice reading a sentence: the microphone, a live level for a meter and
// the finished take, trimmed of silence at both ends, brought to the loudness of the game's own
// narration and encoded as Ogg Vorbis, ready to store and to play with Audio::playRecorded.
#include <functional>

#include "platform/core/Bytes.h"
#include "platform/core/Owner.h"
#include "platform/core/Scheduler.h"

namespace tv {

enum class MicrophoneAccess {
    NotAsked,  // nobody has asked yet
    Asking,    // the question is out (the browser shows its own prompt)
    Granted,
    Refused,  // the user or the system said no; the speech engine stays on offer
    Absent,   // this device has no microphone to record with
};

struct VoiceTake {
    enum class Result {
        Voice,    // `ogg` holds the recording
        NoVoice,  // nothing but silence or noise was heard
        Failed,   // the microphone stopped or the take could not be encoded
    };
    Result result = Result::Failed;
    Bytes ogg;
    Millis durationMs = 0;  // of the trimmed recording
};

class VoiceRecorder {
  public:
    static constexpr Millis kLongestTakeMs = 10'000;  // a take stops by itself after this

    virtual ~VoiceRecorder() = default;

    virtual MicrophoneAccess access() const = 0;
    // Asks for the microphone; `answered` runs once in step 2 of the loop, while `owner` lives,
    // with Granted, Refused or Absent. Asking again once it is granted answers at once.
    virtual void askForMicrophone(Owner owner, std::function<void(MicrophoneAccess)> answered) = 0;

    // Starts a take (only with access Granted; false otherwise or while one runs). `finished`
    // runs once in step 2 of the loop, while `owner` lives: after stop(), after kLongestTakeMs,
    // or when the microphone fails. Never after cancel().
    virtual bool start(Owner owner, std::function<void(VoiceTake)> finished) = 0;
    virtual void stop() = 0;
    virtual void cancel() = 0;  // ends the take and drops it
    virtual bool recording() const = 0;
    // How loud the last tenth of a second was, 0 (silence) to 1 (as loud as it goes), on a scale
    // that suits a meter; 0 when not recording.
    virtual double level() const = 0;

    // Hands out answers and finished takes (loop step 2).
    virtual void deliver() = 0;
};

}  // namespace tv
