/*
 * Builds the scripted and recording services, passes them to one Runtime as a table of pointers,
 * and moves that runtime through virtual time. The recorder and the clock take their time from the
 * runtime, which is created last, so both callbacks answer 0 while there is none. Input such as a
 * focus change is posted to the runtime and handled by a zero-length advance.
 */
#include "platform/headless/Headless.h"

#include <cstdlib>
#include <filesystem>

namespace tv {

namespace fs = std::filesystem;

#ifndef TAVORA_HEADLESS_ASSET_DIR
#define TAVORA_HEADLESS_ASSET_DIR "assets"
#endif

// A given path is used as it stands and never deleted. Only a folder made by mkdtemp is marked
// temporary; the fixed fallback name is kept, with whatever it holds.
Headless::DataDir::DataDir(const std::string& given) : path(given) {
    if (!path.empty()) return;
    std::string tmpl = (fs::temp_directory_path() / "tavora-headless-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) {
        path = tmpl;
        temporary = true;
    } else {
        path = (fs::temp_directory_path() / "tavora-headless").string();
    }
}

Headless::DataDir::~DataDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    if (temporary) fs::remove_all(path, ec);
}

namespace {
HeadlessOptions withDefaults(HeadlessOptions o) {
    if (o.assetDir.empty()) {
        const char* env = std::getenv("TAVORA_ASSET_DIR");
        // An unset or empty variable falls through to the compiled-in folder.
        o.assetDir = env && *env ? env : TAVORA_HEADLESS_ASSET_DIR;
    }
    return o;
}
}  // namespace

Headless::Headless(HeadlessOptions options, SimEvents* sim)
    : options_(withDefaults(std::move(options))),
      dataDir_(options_.dataDir),
      recorder_([this] { return runtime_ ? runtime_->now() : 0; }),
      random_(options_.seed),
      audio_(clock_, recorder_, [this](const std::string& s) { return soundFile(s); }),
      stores_(std::make_unique<SqliteStoreProvider>(dataDir_.path)),
      http_(recorder_),
      webViews_(recorder_),
      urls_(recorder_),
      lifecycle_(recorder_),
      voice_(clock_),
      speech_(audio_),
      drawing_(makeDrawing(options_.assetDir)),
      pictures_(std::move(drawing_.pictures)) {
    http_.setLive(options_.liveNetwork);
    Services s;
    s.clock = &clock_;
    s.random = &random_;
    s.audio = &audio_;
    s.stores = stores_.get();
    s.credentials = &credentials_;
    s.http = &http_;
    s.webViews = &webViews_;
    s.urls = &urls_;
    s.device = &device_;
    s.network = &network_;
    s.location = &location_;
    s.natives = &natives_;
    s.files = &files_;
    s.lifecycle = &lifecycle_;
    s.voice = &voice_;
    s.speech = &speech_;
    s.pictures = &pictures_;
    s.graphics = drawing_.graphics.get();
    s.sim = sim;
    runtime_ = std::make_unique<Runtime>(s);
    clock_.follow([this] { return runtime_ ? runtime_->now() : 0; });
}

Headless::~Headless() {
    // A normal close: the game goes first, then every store is committed.
    runtime_.reset();
    // dataDir_ is destroyed after this body, so the stores are gone before a temporary folder is
    // removed.
    stores_.reset();
}

std::string Headless::soundFile(const std::string& sound) const {
    // The first match wins: "Velcro" tries snd/Velcro.ogg, then Velcro.ogg, and gives an empty
    // string when neither exists.
    for (const char* folder : {"/snd/", "/"}) {
        std::string path = options_.assetDir + folder + sound + ".ogg";
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) return path;
    }
    return {};
}

void Headless::advance(Millis ms) {
    Millis target = now() + std::max<Millis>(ms, 0);
    if (!http_.live()) {
        runtime_->advanceTo(target);
        return;
    }
    constexpr Millis kSlice = 1000 / kFrameRate;
    // Tested at the end, so advance(0) still makes one pass.
    do {
        Millis next = std::min(target, now() + kSlice);
        http_.waitLive(static_cast<int>(next - now()));
        runtime_->advanceTo(next);
    } while (now() < target);
}

void Headless::setActive(bool active) {
    runtime_->post(FocusInput{active});
    advance(0);
}

bool Headless::screenshot(const std::string& pngPath, std::string& error) {
    return drawing_.screenshots->save(runtime_->stage(), pngPath, error);
}

}  // namespace tv
