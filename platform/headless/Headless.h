#pragma once
// The headless backend: every service the real one offers, scripted and recording, over a
// virtual clock. It owns the runtime; advance(ms) runs the very same step function the real
// loop runs, only over virtual time.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/headless/Events.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/RecordingHttp.h"
#include "platform/headless/RecordingWeb.h"
#include "platform/headless/Screenshot.h"
#include "platform/headless/ScriptedDevice.h"
#include "platform/headless/ScriptedPictures.h"
#include "platform/headless/ScriptedVoice.h"
#include "platform/headless/VirtualClock.h"
#include "platform/sdl/store/Credentials.h"
#include "platform/sdl/store/SqliteStore.h"

namespace tv {

class SimEvents;

struct HeadlessOptions {
    std::uint64_t seed = 1;
    std::string dataDir;  // where the stores live; empty: a temporary folder, removed at the end
    bool liveNetwork = false;  // send requests for real instead of waiting for the harness
    std::string assetDir;      // the generated art and sound; empty: the build tree's
};

class Headless {
  public:
    explicit Headless(HeadlessOptions options = {}, SimEvents* sim = nullptr);
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Runtime& runtime() { return *runtime_; }
    Millis now() const { return runtime_->now(); }
    // Moves virtual time on by `ms`, running every loop step due on the way. In live network
    // mode, while a request is in flight, virtual time does not run ahead of real time.
    void advance(Millis ms);
    // The app going to the background (false) or coming back (true), as the device reports it.
    void setActive(bool active);
    bool screenshot(const std::string& pngPath, std::string& error);

    Recorder& recorder() { return recorder_; }
    VirtualClock& clock() { return clock_; }
    SeededRandom& random() { return random_; }
    RecordingAudio& audio() { return audio_; }
    SqliteStoreProvider& stores() { return *stores_; }
    MemoryCredentials& credentials() { return credentials_; }
    RecordingHttp& http() { return http_; }
    RecordingWebViews& webViews() { return webViews_; }
    RecordingUrlOpener& urls() { return urls_; }
    ScriptedDevice& device() { return device_; }
    ScriptedNetwork& network() { return network_; }
    ScriptedLocation& location() { return location_; }
    ScriptedNatives& natives() { return natives_; }
    FixtureFiles& files() { return files_; }
    RecordingLifecycle& lifecycle() { return lifecycle_; }
    ScriptedVoiceRecorder& voice() { return voice_; }
    ScriptedSpeechEngine& speech() { return speech_; }
    ScriptedPictureImport& pictures() { return pictures_; }
    const std::string& dataDir() const { return dataDir_.path; }
    const std::string& assetDir() const { return options_.assetDir; }

  private:
    struct DataDir {
        explicit DataDir(const std::string& given);
        ~DataDir();
        std::string path;
        bool temporary = false;
    };
    std::string soundFile(const std::string& sound) const;

    HeadlessOptions options_;
    DataDir dataDir_;
    Recorder recorder_;
    VirtualClock clock_;
    SeededRandom random_;
    RecordingAudio audio_;
    std::unique_ptr<SqliteStoreProvider> stores_;
    MemoryCredentials credentials_;
    RecordingHttp http_;
    RecordingWebViews webViews_;
    RecordingUrlOpener urls_;
    ScriptedDevice device_;
    ScriptedNetwork network_;
    ScriptedLocation location_;
    ScriptedNatives natives_;
    FixtureFiles files_;
    RecordingLifecycle lifecycle_;
    ScriptedVoiceRecorder voice_;
    ScriptedSpeechEngine speech_;
    HeadlessDrawing drawing_;
    ScriptedPictureImport pictures_;
    std::unique_ptr<Runtime> runtime_;  // last: the game goes before the services it uses
};

}  // namespace tv
