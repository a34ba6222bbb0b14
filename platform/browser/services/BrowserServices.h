#pragma once
// The browser's outside services: sound (Web Audio), the stores and the remembered password
// (IndexedDB, read into memory before the game starts), requests (fetch), the web page overlay
// (an <iframe> over the canvas), links, and what the device says of itself. The glue to the
// browser is in the *.lib.js files beside this one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/services/Services.h"

namespace tv::browser {
struct BrowserServices;
}

// The services' type stays inside the .cpp; its deleter is defined there.
template <>
struct std::default_delete<tv::browser::BrowserServices> {
    void operator()(tv::browser::BrowserServices* services) const;
};

namespace tv::browser {

std::unique_ptr<BrowserServices> makeBrowserServices();

// Calls `ready` once the stores have been read from the browser's storage (or found refused, so
// that they start empty in memory). The game reads its stores synchronously: start it from here.
void whenServicesReady(BrowserServices& services, std::function<void()> ready);

// Sets audio, stores, credentials, http, webViews, urls, device, network, location (none: no
// position ever leaves the browser), natives, voice, speech and pictures. Call it after `files` is
// set: that service is wrapped so that it answers for the device properties file.
void fillServices(BrowserServices& services, tv::Services& out);

// Once per animation frame, before Runtime::advanceTo: reports the web views' loads and
// failures, tells the stores' commits that have answered, and follows the stage's place on the
// page.
void pollServices(BrowserServices& services);

// The files picked in the page's chooser since the last call, to post as input.
std::vector<FileInput> takeChosenFiles(BrowserServices& services);
// The size of a picture made at run time ("picture:..."); {0, 0} for any other name.
Size pictureSize(const BrowserServices& services, const std::string& image);

// Commits every store (visibilitychange to hidden, pagehide).
void goToBackground(BrowserServices& services);

// The loading bar's figures for DeviceQueries: bytes of the first screens' package fetched so
// far and in all. Without them the package counts as fully present.
void setPackageProgress(BrowserServices& services, std::function<double()> bytesLoaded,
                        std::function<double()> bytesTotal);

// Fetches and decodes a library sound ("Velcro") ahead of its first play, as the desktop's
// preload does; a sound never prepared still plays, once it has arrived.
void prepareSound(BrowserServices& services, const std::string& sound);

// The ending of the sound files this browser plays: ".ogg", or ".mp3" where it cannot decode
// Ogg Vorbis. The site ships both; a browser fetches only its own.
std::string soundFileEnding();

}  // namespace tv::browser
