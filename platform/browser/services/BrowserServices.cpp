/*
 * Owns the browser's services and wires them into the game's service table. makeBrowserServices
 * starts the storage load, and whenServicesReady polls on a timer until it has ended, moves what
 * was read into the stores and credentials, and then calls the waiting functions. fillServices
 * hands out plain pointers into the BrowserServices object, so that object must outlive the table
 * and any pending timer.
 */
#include "platform/browser/services/BrowserServices.h"

#include <emscripten/html5.h>

#include "platform/browser/services/BrowserDevice.h"
#include "platform/browser/services/BrowserMedia.h"
#include "platform/browser/services/BrowserStore.h"
#include "platform/browser/services/FetchHttp.h"
#include "platform/browser/services/FrameWebView.h"
#include "platform/browser/services/WebAudio.h"

namespace tv::browser {

struct BrowserServices {
    WebAudio audio;
    BrowserStoreProvider stores;
    BrowserCredentials credentials;
    FetchHttp http;
    FrameWebViews webViews;
    BrowserUrlOpener urls;
    BrowserDevice device;
    NoNetworkInterfaces network;
    // Keeps a reference to stores, so it is declared after it and destroyed before it.
    BrowserNatives natives{stores};
    // Made in fillServices, because it needs the game's own files service to wrap.
    std::unique_ptr<PropertiesFiles> files;
    BrowserVoiceRecorder voice;
    BrowserSpeechEngine speech;
    BrowserPictureImport pictures;
    bool loaded = false;
    std::vector<std::function<void()>> waiting;
};

namespace {

constexpr double kReadyPollMs = 5;

void takeSnapshot(BrowserServices& s) {
    StoreSnapshot snapshot = loadedSnapshot();
    s.stores.takeLoaded(std::move(snapshot.stores));
    s.credentials.takeLoaded(std::move(snapshot.secrets));
    // Keeps later calls of checkReady from taking the snapshot a second time over stores already
    // in use.
    s.loaded = true;
}

// Asks the glue again every few milliseconds until the stores are read, then calls the waiting.
void checkReady(void* data) {
    auto* s = static_cast<BrowserServices*>(data);
    if (!s->loaded && !storageReady()) {
        emscripten_set_timeout(checkReady, kReadyPollMs, s);
        return;
    }
    if (!s->loaded) takeSnapshot(*s);
    // The list is emptied before the calls, so a callback that itself calls whenServicesReady
    // finds it empty and starts a new timer.
    std::vector<std::function<void()>> ready = std::move(s->waiting);
    s->waiting.clear();
    for (auto& call : ready) call();
}

}  // namespace

std::unique_ptr<BrowserServices> makeBrowserServices() {
    auto services = std::unique_ptr<BrowserServices>(new BrowserServices);
    startStorageLoad();
    return services;
}

void whenServicesReady(BrowserServices& services, std::function<void()> ready) {
    services.waiting.push_back(std::move(ready));
    // Only the first waiter starts the timer; later ones join its list. Even with the stores
    // already loaded, ready runs from the timer and not inside this call.
    if (services.waiting.size() == 1) emscripten_set_timeout(checkReady, 0, &services);
}

void fillServices(BrowserServices& s, tv::Services& out) {
    out.audio = &s.audio;
    out.stores = &s.stores;
    out.credentials = &s.credentials;
    out.http = &s.http;
    out.webViews = &s.webViews;
    out.urls = &s.urls;
    out.device = &s.device;
    out.network = &s.network;
    out.location = nullptr;  // no position ever leaves the browser build
    out.natives = &s.natives;
    out.voice = &s.voice;
    out.speech = &s.speech;
    out.pictures = &s.pictures;
    // A second call with the same table leaves the wrapper alone. Wrapping it again would make the
    // new wrapper point at the old one, which the assignment destroys.
    if (!s.files || out.files != s.files.get()) {
        s.files = std::make_unique<PropertiesFiles>(out.files);
        out.files = s.files.get();
    }
}

void pollServices(BrowserServices& services) {
    services.webViews.poll();
    services.stores.deliverCommits();
}

std::vector<FileInput> takeChosenFiles(BrowserServices& services) {
    return services.pictures.takeChosenFiles();
}

Size pictureSize(const BrowserServices& services, const std::string& image) {
    return services.pictures.sizeOf(image);
}

void goToBackground(BrowserServices& services) { services.stores.commitAll(); }

void setPackageProgress(BrowserServices& services, std::function<double()> bytesLoaded,
                        std::function<double()> bytesTotal) {
    services.device.loaded = std::move(bytesLoaded);
    services.device.total = std::move(bytesTotal);
}

void prepareSound(BrowserServices& services, const std::string& sound) {
    services.audio.prepare(sound);
}

std::string soundFileEnding() { return std::string(".") + soundEncoding(); }

}  // namespace tv::browser

// Defined where BrowserServices is a complete type, so files that see only its forward declaration
// can still hold and destroy the unique_ptr.
void std::default_delete<tv::browser::BrowserServices>::operator()(
    tv::browser::BrowserServices* services) const {
    delete services;
}
