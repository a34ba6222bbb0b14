/*
 * Turns picture files into upright RGB24 surfaces, and crops of them into JPEG bytes. Opening
 * decodes the file, keeps the full-size surface in open_ under a new id and hands a smaller
 * preview to images_; finishing scales a crop from the kept surface, so it works only until close.
 * The decoding helpers either return the surface they are given or free it. Callbacks of open and
 * finish wait in done_ until deliver runs them.
 */
#include "platform/sdl/render/SdlPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/PictureHeader.h"
#include "platform/sdl/render/RuntimeImages.h"

namespace tv {

namespace {

constexpr int kBestQuality = 90, kLowestQuality = 30, kQualityStep = 10;

// Rows may be padded, so code that walks the pixels steps from row to row by pitch, not by w * 3.
SDL_Surface* rgbSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
}

const char* typeName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Png:
            return "PNG";
        case PictureKind::Jpeg:
            return "JPG";
        case PictureKind::WebP:
            return "WEBP";
    }
    return "";
}

// Any decoded surface as RGB24, a transparent picture laid on white. Frees `decoded`.
SDL_Surface* withoutTransparency(SDL_Surface* decoded) {
    if (decoded->format->format == SDL_PIXELFORMAT_RGB24) return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return nullptr;
    SDL_Surface* rgb = rgbSurface(rgba->w, rgba->h);
    if (rgb) {
        for (int y = 0; y < rgba->h; ++y) {
            auto* in = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            auto* out = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch;
            for (int x = 0; x < rgba->w; ++x, in += 4, out += 3) {
                unsigned a = in[3];
                // Blends with white by alpha: a channel of 100 at alpha 128 gives (12800 + 32385)
                // / 255 = 177.
                for (int c = 0; c < 3; ++c) out[c] = Uint8((in[c] * a + 255 * (255 - a)) / 255);
            }
        }
    }
    SDL_FreeSurface(rgba);
    return rgb;
}

// The stored pixels turned as the camera's orientation says. Frees `stored` when it makes a
// new surface.
SDL_Surface* upright(SDL_Surface* stored, int orientation) {
    if (orientation <= 1 || orientation > 8) return stored;
    int w = stored->w, h = stored->h;
    // Orientations 5 to 8 swap the axes, so the output is as wide as the stored picture is high.
    bool turned = orientation >= 5;
    SDL_Surface* out = turned ? rgbSurface(h, w) : rgbSurface(w, h);
    if (!out) return stored;  // shown as stored rather than not at all
    for (int y = 0; y < out->h; ++y) {
        auto* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < out->w; ++x) {
            // Works backwards, finding the stored pixel for each output pixel, so no output pixel
            // is left unset. With orientation 6 and a stored 4 x 3 picture, output (0, 0) reads
            // stored (0, 2): the bottom left corner moves to the top left, a clockwise quarter
            // turn.
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            const Uint8* in =
                static_cast<const Uint8*>(stored->pixels) + sy * stored->pitch + sx * 3;
            std::copy_n(in, 3, row + x * 3);
        }
    }
    SDL_FreeSurface(stored);
    return out;
}

// For each output pixel along one axis, the source pixels it covers and their weights: an area
// average when shrinking, a linear blend when growing.
struct Tap {
    // The first source pixel; weights[k] belongs to pixel from + k, and the weights add up to 1.
    int from = 0;
    std::vector<float> weights;
};

std::vector<Tap> taps(double start, double length, int outCount, int sourceCount) {
    std::vector<Tap> out(std::size_t(std::max(outCount, 0)));
    double scale = length / outCount;
    for (int i = 0; i < outCount; ++i) {
        Tap& t = out[std::size_t(i)];
        double a = start + i * scale, b = a + scale;
        // Shrinking 5 pixels to 2 gives a scale of 2.5: output 0 covers 0 to 2.5, so pixels 0, 1
        // and 2 weigh 1, 1 and 0.5, then 0.4, 0.4 and 0.2 once normalised. The ceil(b) - 1 leaves
        // out a pixel that merely starts where the span ends.
        if (scale >= 1) {
            int first = std::clamp(int(std::floor(a)), 0, sourceCount - 1);
            int last = std::clamp(int(std::ceil(b)) - 1, first, sourceCount - 1);
            t.from = first;
            for (int p = first; p <= last; ++p)
                t.weights.push_back(
                    float(std::max(0.0, std::min(b, p + 1.0) - std::max(a, double(p)))));
        } else {
            // Subtracting 0.5 measures from pixel centres. Growing 2 pixels to 4, output 1 has its
            // centre at 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1. Output 0 lands at
            // -0.25, where both neighbours clamp to pixel 0 and a single weight remains.
            double centre = a + scale / 2 - 0.5;
            int p = int(std::floor(centre));
            double f = centre - p;
            t.from = std::clamp(p, 0, sourceCount - 1);
            int next = std::clamp(p + 1, 0, sourceCount - 1);
            t.weights.push_back(float(1 - f));
            if (next != t.from) t.weights.push_back(float(f));
        }
        // Dividing by the sum keeps brightness even at the edges, where a neighbour was dropped;
        // with no weight at all, pixel `from` is taken alone.
        float sum = 0;
        for (float w : t.weights) sum += w;
        if (sum <= 0)
            t.weights.assign(1, 1.0f);
        else
            for (float& w : t.weights) w /= sum;
    }
    return out;
}

std::optional<Bytes> encodeJpeg(SDL_Surface& picture, int quality) {
    // The memory stream cannot grow, so the buffer starts at the raw pixel size plus 64 KB and is
    // trimmed to what was written.
    Bytes buffer(std::size_t(picture.w) * std::size_t(picture.h) * 3 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    if (!out) return std::nullopt;
    // The 0 leaves the stream open, because its position is read next as the JPEG's length.
    bool saved = IMG_SaveJPG_RW(&picture, out, 0, quality) == 0;
    Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    if (!saved || size <= 0) return std::nullopt;
    buffer.resize(std::size_t(size));
    return buffer;
}

}  // namespace

SDL_Surface* decodePicture(const Bytes& file) {
    auto header = readPictureHeader(file);
    // The size limit is checked on the header, before the decoder allocates any pixels.
    if (!header || header->megapixels() > PictureImport::kMaxMegapixels) return nullptr;
    if (!looksWhole(file, *header)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), int(file.size()));
    SDL_Surface* decoded = source ? IMG_LoadTyped_RW(source, 1, typeName(header->kind)) : nullptr;
    // The decoder must agree with the header: a file that claims one size and holds another is
    // damaged.
    if (!decoded) return nullptr;
    // Compared before turning, while the sides are still as stored; orientations 5 to 8 swap them
    // later.
    if (decoded->w != header->width || decoded->h != header->height) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    SDL_Surface* rgb = withoutTransparency(decoded);
    return rgb ? upright(rgb, header->orientation) : nullptr;
}

SDL_Surface* scalePicture(const SDL_Surface& source, Rect crop, int width, int height) {
    // The start is held at least one pixel inside the far edge, so the size below has a valid
    // range from 1 up. For a source 100 wide, a crop at x = 150 becomes x0 = 99 and w = 1.
    double x0 = std::clamp(crop.x, 0.0, double(source.w - 1)),
           y0 = std::clamp(crop.y, 0.0, double(source.h - 1));
    double w = std::clamp(crop.w, 1.0, source.w - x0), h = std::clamp(crop.h, 1.0, source.h - y0);
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* out = rgbSurface(width, height);
    if (!out) return nullptr;
    // The weights of each axis are worked out once; a pixel's weight is its row weight times its
    // column weight, which again add up to 1.
    std::vector<Tap> columns = taps(x0, w, width, source.w), rows = taps(y0, h, height, source.h);
    std::vector<float> line(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        const Tap& row = rows[std::size_t(y)];
        for (std::size_t r = 0; r < row.weights.size(); ++r) {
            const Uint8* in = static_cast<const Uint8*>(source.pixels) +
                              std::ptrdiff_t(row.from + int(r)) * source.pitch;
            float rw = row.weights[r];
            for (int x = 0; x < width; ++x) {
                const Tap& column = columns[std::size_t(x)];
                float* acc = &line[std::size_t(x) * 3];
                const Uint8* px = in + column.from * 3;
                for (float cw : column.weights) {
                    float weight = rw * cw;
                    acc[0] += weight * float(px[0]);
                    acc[1] += weight * float(px[1]);
                    acc[2] += weight * float(px[2]);
                    px += 3;
                }
            }
        }
        auto* outRow = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (std::size_t i = 0; i < line.size(); ++i)
            outRow[i] = Uint8(std::clamp(std::lround(line[i]), 0L, 255L));
    }
    return out;
}

std::optional<Bytes> encodeJpegWithin(SDL_Surface& picture, std::size_t maxBytes) {
    // Tries 90, 80 and so on down to 30, and the first result that fits is the best of these
    // qualities. An encoder failure ends the search at once, unlike a result that is too large.
    for (int quality = kBestQuality; quality >= kLowestQuality; quality -= kQualityStep) {
        auto jpeg = encodeJpeg(picture, quality);
        if (!jpeg) return std::nullopt;
        if (jpeg->size() <= maxBytes) return jpeg;
    }
    return std::nullopt;
}

// Pictures never closed still own their full-size surfaces here.
SdlPictureImport::~SdlPictureImport() {
    for (auto& [id, open] : open_) SDL_FreeSurface(open.upright);
}

std::optional<OpenedPicture> SdlPictureImport::openNow(const Bytes& file) {
    SDL_Surface* picture = decodePicture(file);
    if (!picture) return std::nullopt;
    double longest = std::max(picture->w, picture->h);
    // Capped at 1, so a small picture is not enlarged. The sides below stay at least 1: a 4000 x 1
    // picture at fit 0.25 would otherwise round to a height of 0.
    double fit = std::min(1.0, kPreviewLongestSide / longest);
    int pw = std::max(1, int(std::lround(picture->w * fit))),
        ph = std::max(1, int(std::lround(picture->h * fit)));
    SDL_Surface* preview =
        scalePicture(*picture, {0, 0, double(picture->w), double(picture->h)}, pw, ph);
    if (!preview) {
        SDL_FreeSurface(picture);
        return std::nullopt;
    }
    OpenedPicture opened;
    opened.id = next_++;
    opened.pixels = {double(picture->w), double(picture->h)};
    opened.preview = images_.add(preview);
    opened.previewPixels = {double(pw), double(ph)};
    // The full-size surface stays here so that finishing crops from all its pixels, not from the
    // preview.
    open_[opened.id] = {picture, opened.preview};
    return opened;
}

std::optional<Bytes> SdlPictureImport::finishNow(const OpenedPicture& picture, Rect crop, int width,
                                                 int height) {
    auto it = open_.find(picture.id);
    if (it == open_.end()) return std::nullopt;
    // The crop is in pixels of the upright full-size picture. The entry stays open, so other crops
    // can follow.
    SDL_Surface* framed = scalePicture(*it->second.upright, crop, width, height);
    if (!framed) return std::nullopt;
    auto jpeg = encodeJpegWithin(*framed, kMaxStoredBytes);
    SDL_FreeSurface(framed);
    return jpeg;
}

void SdlPictureImport::open(const Bytes& file, Owner owner,
                            std::function<void(std::optional<OpenedPicture>)> done) {
    auto opened = openNow(file);
    // The result is captured by value and a failure is queued too, as nullopt; done does not run
    // inside this call.
    done_.push_back([done = guarded(std::move(owner), std::move(done)), opened] { done(opened); });
}

void SdlPictureImport::finish(const OpenedPicture& picture, Rect crop, int width, int height,
                              Owner owner, std::function<void(std::optional<Bytes>)> done) {
    auto jpeg = finishNow(picture, crop, width, height);
    done_.push_back([done = guarded(std::move(owner), std::move(done)), jpeg] { done(jpeg); });
}

void SdlPictureImport::close(const OpenedPicture& picture) {
    auto it = open_.find(picture.id);
    // An unknown id, or one already closed, is ignored.
    if (it == open_.end()) return;
    SDL_FreeSurface(it->second.upright);
    images_.remove(it->second.preview);
    open_.erase(it);
}

std::optional<ShownPicture> SdlPictureImport::show(const Bytes& stored) {
    SDL_Surface* picture = decodePicture(stored);
    if (!picture) return std::nullopt;
    Size pixels{double(picture->w), double(picture->h)};
    // The decoded picture itself goes to images_ at full size, with no entry in open_, so it is
    // let go through forget rather than close.
    return ShownPicture{images_.add(picture), pixels};
}

void SdlPictureImport::forget(const std::string& image) {
    if (RuntimeImages::isRuntimeName(image)) images_.remove(image);
}

void SdlPictureImport::deliver() {
    // The queue is moved out first, so a callback that calls open or finish adds to done_ for the
    // next deliver instead of changing the list being walked.
    auto done = std::move(done_);
    done_.clear();
    for (auto& d : done) d();
}

}  // namespace tv
