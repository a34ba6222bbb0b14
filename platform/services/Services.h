#pragma once
// Every service the game may use, provided by a backend (platform/sdl, platform/browser or
// platform/headless).
#include "platform/core/Canvas.h"
#include "platform/services/Audio.h"
#include "platform/services/Clock.h"
#include "platform/services/Device.h"
#include "platform/services/Http.h"
#include "platform/services/PictureImport.h"
#include "platform/services/Preparation.h"
#include "platform/services/Random.h"
#include "platform/services/Speech.h"
#include "platform/services/Store.h"
#include "platform/services/VoiceRecorder.h"
#include "platform/services/WebView.h"

namespace tv {

class SimEvents;  // platform/services/SimEvents.h

struct Services {
    Clock* clock = nullptr;
    Random* random = nullptr;
    Audio* audio = nullptr;
    StoreProvider* stores = nullptr;
    Credentials* credentials = nullptr;
    Http* http = nullptr;
    WebViews* webViews = nullptr;
    UrlOpener* urls = nullptr;
    DeviceQueries* device = nullptr;
    NetworkInterfaces* network = nullptr;
    LocationSource* location = nullptr;
    NativeExtensions* natives = nullptr;
    Files* files = nullptr;
    AppLifecycle* lifecycle = nullptr;
    Graphics* graphics = nullptr;
    // Never null in the three backends; a device without them says so (access() Absent,
    // available() false, open() refusing).
    VoiceRecorder* voice = nullptr;
    SpeechEngine* speech = nullptr;
    PictureImport* pictures = nullptr;
    AssetPreparation* preparation = nullptr;  // null: nothing is prepared ahead
    SimEvents* sim = nullptr;                 // the automation driver's event sink; null outside it
};

}  // namespace tv
