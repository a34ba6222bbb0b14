/*
 * Hands out pictures known only by their header: open() and show() read the width and height, give
 * the picture a numbered name and record its size under that name in shown_. Answers to open() and
 * finish() are queued in done_ and run at the next deliver(), while show() answers at once.
 * finish() finds its bytes by the id open() gave.
 */
#include "platform/headless/ScriptedPictures.h"

#include "platform/core/PictureHeader.h"

namespace tv {

void ScriptedPictureImport::open(const Bytes& file, Owner owner,
                                 std::function<void(std::optional<OpenedPicture>)> done) {
    std::optional<OpenedPicture> picture;
    auto header = readPictureHeader(file);
    if (header && header->megapixels() <= kMaxMegapixels) {
        OpenedPicture p;
        p.id = next_++;
        p.pixels = {double(header->width), double(header->height)};
        p.preview = "picture:" + std::to_string(p.id);
        p.previewPixels = p.pixels;
        open_[p.id] = file;
        shown_[p.preview] = p.pixels;
        picture = p;
    }
    done_.push_back(
        [done = guarded(std::move(owner), std::move(done)), picture] { done(picture); });
}

void ScriptedPictureImport::finish(const OpenedPicture& picture, Rect, int, int, Owner owner,
                                   std::function<void(std::optional<Bytes>)> done) {
    // The file itself stands for the picture made of it, where it is small enough to keep.
    std::optional<Bytes> out;
    auto it = open_.find(picture.id);
    if (it != open_.end() && it->second.size() <= kMaxStoredBytes) out = it->second;
    done_.push_back([done = guarded(std::move(owner), std::move(done)), out] { done(out); });
}

std::optional<ShownPicture> ScriptedPictureImport::show(const Bytes& stored) {
    auto header = readPictureHeader(stored);
    if (!header) return std::nullopt;
    // Takes its number from the counter open() uses, so the two never give out the same name.
    ShownPicture shown{"picture:" + std::to_string(next_++),
                       {double(header->width), double(header->height)}};
    shown_[shown.image] = shown.pixels;
    return shown;
}

void ScriptedPictureImport::deliver() {
    // Taken out first, so a callback that opens another picture queues its answer for the next
    // deliver() instead of growing the list being walked.
    auto done = std::move(done_);
    done_.clear();
    for (auto& d : done) d();
}

}  // namespace tv
