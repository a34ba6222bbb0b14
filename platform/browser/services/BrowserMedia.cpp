/*
 * Connects the game's microphone, speech and picture interfaces to C functions that the page's
 * JavaScript glue provides. Voice calls pass straight through, and speech hands out channels that
 * know their utterance only by its number. Picture work is asynchronous: open and finish file a
 * numbered job and return, and deliver later asks the glue for each job's state, collects the
 * results and runs the callbacks. No callback runs without deliver, so it has to be called again
 * and again. The glue knows an opened picture by the number of the job that opened it, and finish
 * and close pass that number back.
 */
#include "platform/browser/services/BrowserMedia.h"

#include <algorithm>

#include "platform/browser/services/JsText.h"
#include "platform/core/PictureHeader.h"

extern "C" {
void tavora_voice_ask();
int tavora_voice_access();                     // 0 asking, 1 granted, 2 refused, 3 absent
int tavora_voice_open();                       // the sample rate; 0 when it cannot
int tavora_voice_read(float* into, int most);  // samples copied; -1 when the microphone ended
void tavora_voice_close();

int tavora_speech_available();
void tavora_speech_speak(unsigned id, const char* text, double rate);
int tavora_speech_playing(unsigned id);
void tavora_speech_stop(unsigned id);

void tavora_pictures_init();
void tavora_pictures_choose();
int tavora_pictures_chosen_size();  // -1: none waiting
int tavora_pictures_chosen_name_size();
void tavora_pictures_chosen_name_copy(char* into);
void tavora_pictures_chosen_take(std::uint8_t* into);
void tavora_pictures_open(unsigned job, const char* preview, const std::uint8_t* bytes, int size,
                          int longestPreviewSide);
void tavora_pictures_finish(unsigned job, unsigned picture, double x, double y, double w, double h,
                            int width, int height, int maxBytes);
int tavora_pictures_state(unsigned job);  // 0 working, 1 done, 2 failed
int tavora_pictures_opened_width(unsigned job);
int tavora_pictures_opened_height(unsigned job);
int tavora_pictures_preview_width(unsigned job);
int tavora_pictures_preview_height(unsigned job);
int tavora_pictures_result_size(unsigned job);
void tavora_pictures_result_take(unsigned job, std::uint8_t* into);
void tavora_pictures_release(unsigned job);
void tavora_pictures_close(unsigned picture);
void tavora_pictures_show(const char* name, const std::uint8_t* bytes, int size);
void tavora_pictures_forget(const char* name);
}

namespace tv::browser {

void BrowserVoiceRecorder::requestAccess() { tavora_voice_ask(); }

MicrophoneAccess BrowserVoiceRecorder::accessNow() {
    switch (tavora_voice_access()) {
        case 1:
            return MicrophoneAccess::Granted;
        case 2:
            return MicrophoneAccess::Refused;
        case 3:
            return MicrophoneAccess::Absent;
        default:
            return MicrophoneAccess::Asking;
    }
}

int BrowserVoiceRecorder::openCapture() { return tavora_voice_open(); }

// Empties the glue's queue in pieces of up to 4096 samples: 10000 waiting samples can come as
// 4096, 4096 and 1808, and the 0 after them ends the loop with true. When the microphone ends, the
// result is false, but samples appended before that stay in the vector.
bool BrowserVoiceRecorder::readCapture(std::vector<float>& samples) {
    float buffer[4096];
    for (;;) {
        int n = tavora_voice_read(buffer, 4096);
        if (n < 0) return false;
        if (n == 0) return true;
        samples.insert(samples.end(), buffer, buffer + n);
    }
}

void BrowserVoiceRecorder::closeCapture() { tavora_voice_close(); }

namespace {

// Holds no playback state: stop and playing ask the glue by id each time. The "speech: " prefix on
// the text is what sound() reports.
class SpeechChannel : public Channel {
  public:
    SpeechChannel(unsigned id, std::string text) : id_(id), text_("speech: " + std::move(text)) {}
    void stop() override { tavora_speech_stop(id_); }
    bool playing() const override { return tavora_speech_playing(id_) != 0; }
    const std::string& sound() const override { return text_; }

  private:
    unsigned id_;
    std::string text_;
};

}  // namespace

bool BrowserSpeechEngine::available() const { return tavora_speech_available() != 0; }

ChannelPtr BrowserSpeechEngine::say(const std::string& text, double rate) {
    // The caller gets a channel even when there is nothing to say or nothing to say it with, and
    // no utterance number is used up.
    if (text.empty() || !available()) return std::make_shared<QuietChannel>(text);
    unsigned id = next_++;
    tavora_speech_speak(id, text.c_str(), rate);
    return std::make_shared<SpeechChannel>(id, text);
}

BrowserPictureImport::BrowserPictureImport() { tavora_pictures_init(); }

void BrowserPictureImport::choose() { tavora_pictures_choose(); }

std::vector<FileInput> BrowserPictureImport::takeChosenFiles() {
    std::vector<FileInput> files;
    // A size of 0 is still a file; only a negative size ends the loop.
    for (int size; (size = tavora_pictures_chosen_size()) >= 0;) {
        FileInput file;
        file.name =
            takeJsText(&tavora_pictures_chosen_name_size, &tavora_pictures_chosen_name_copy);
        file.bytes.resize(std::size_t(size));
        // Taken last, after the size and the name have been read: the loop counts on this call to
        // move the glue on to the next chosen file.
        tavora_pictures_chosen_take(file.bytes.data());
        files.push_back(std::move(file));
    }
    return files;
}

void BrowserPictureImport::open(const Bytes& file, Owner owner,
                                std::function<void(std::optional<OpenedPicture>)> done) {
    unsigned job = nextJob_++;
    Job& j = jobs_[job];
    j.opened = guarded(std::move(owner), std::move(done));
    // The header is read here, before the browser spends anything on the picture.
    auto header = readPictureHeader(file);
    // Three checks come before the glue is involved: a readable header, a pixel count within the
    // limit, and a file that looks whole. A refusal is not reported from here; the job stays in
    // the map with id 0 and the next deliver calls back with no picture.
    if (!header || header->megapixels() > kMaxMegapixels || !looksWhole(file, *header)) {
        j.picture.id = 0;  // refused at once
        return;
    }
    // Job numbers start at 1, which leaves 0 free to mark a refused job.
    j.picture.id = job;
    j.picture.preview = newName();
    tavora_pictures_open(job, j.picture.preview.c_str(), file.data(), int(file.size()),
                         kPreviewLongestSide);
}

void BrowserPictureImport::finish(const OpenedPicture& picture, Rect crop, int width, int height,
                                  Owner owner, std::function<void(std::optional<Bytes>)> done) {
    // This job has its own number, apart from picture.id, which names the job that opened the
    // picture. Several finishes of one opened picture can therefore be under way together.
    unsigned job = nextJob_++;
    Job& j = jobs_[job];
    j.finished = guarded(std::move(owner), std::move(done));
    j.picture = picture;
    // An empty target size or a picture that was never opened fails through deliver like any other
    // job. Only the job's copy of the picture gets id 0, so the caller's stays usable.
    if (width <= 0 || height <= 0 || picture.id == 0) {
        j.picture.id = 0;
        return;
    }
    tavora_pictures_finish(job, picture.id, crop.x, crop.y, crop.w, crop.h, width, height,
                           int(kMaxStoredBytes));
}

void BrowserPictureImport::close(const OpenedPicture& picture) {
    // Ends what deliver left in the glue after a successful open. The preview's recorded size goes
    // too, so sizeOf answers {0, 0} for it from here on.
    tavora_pictures_close(picture.id);
    sizes_.erase(picture.preview);
}

// Makes a stored picture drawable under a new name, after the same header checks as open. The size
// comes from the header, so it is returned without waiting for the glue. The name and size stay
// until forget.
std::optional<ShownPicture> BrowserPictureImport::show(const Bytes& stored) {
    auto header = readPictureHeader(stored);
    if (!header || header->megapixels() > kMaxMegapixels || !looksWhole(stored, *header))
        return std::nullopt;
    // Orientations 5 to 8 are the EXIF ones that include a quarter turn, so width and height
    // change places: a stored 4000 by 3000 picture with orientation 6 is reported as 3000 by 4000.
    bool turned = header->orientation >= 5;
    ShownPicture shown{newName(),
                       {double(turned ? header->height : header->width),
                        double(turned ? header->width : header->height)}};
    sizes_[shown.image] = shown.pixels;
    tavora_pictures_show(shown.image.c_str(), stored.data(), int(stored.size()));
    return shown;
}

void BrowserPictureImport::forget(const std::string& image) {
    sizes_.erase(image);
    tavora_pictures_forget(image.c_str());
}

Size BrowserPictureImport::sizeOf(const std::string& image) const {
    auto it = sizes_.find(image);
    return it == sizes_.end() ? Size{} : it->second;
}

// Works in two passes: the first turns finished jobs into ready calls and removes them from the
// map, the second makes the calls.
void BrowserPictureImport::deliver() {
    std::vector<std::function<void()>> ready;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        unsigned job = it->first;
        Job& j = it->second;
        // A job with id 0 was never sent to the glue, so it counts as failed without asking.
        int state = j.picture.id == 0 ? 2 : tavora_pictures_state(job);
        if (state == 0) {
            ++it;
            continue;
        }
        // Remembered now because the callback is moved out of the job below, while the release
        // decision still needs to know which kind of job this was.
        bool opening = bool(j.opened);
        if (opening) {
            std::optional<OpenedPicture> opened;
            if (state == 1) {
                opened = j.picture;
                opened->pixels = {double(tavora_pictures_opened_width(job)),
                                  double(tavora_pictures_opened_height(job))};
                opened->previewPixels = {double(tavora_pictures_preview_width(job)),
                                         double(tavora_pictures_preview_height(job))};
                // Recorded before the callback runs, so the callback can already measure the
                // preview by name.
                sizes_[opened->preview] = opened->previewPixels;
            }
            ready.push_back([done = std::move(j.opened), opened] { done(opened); });
        } else if (j.finished) {
            std::optional<Bytes> jpeg;
            if (state == 1) {
                // The buffer gets its full size first, because the glue writes straight into it.
                jpeg.emplace(std::size_t(tavora_pictures_result_size(job)));
                tavora_pictures_result_take(job, jpeg->data());
            }
            ready.push_back([done = std::move(j.finished), jpeg] { done(jpeg); });
        }
        // An opened picture stays in the glue until close(); anything else goes now.
        if (j.picture.id != 0 && !(opening && state == 1)) tavora_pictures_release(job);
        // Done or failed, the job leaves the map here, so its callback runs at most once.
        it = jobs_.erase(it);
    }
    // Called only after the walk, since a callback may open or finish another picture and so add
    // to jobs_. Such a new job waits for the next deliver.
    for (auto& call : ready) call();
}

}  // namespace tv::browser
