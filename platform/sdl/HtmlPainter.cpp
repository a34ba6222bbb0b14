/*
 * Answers litehtml's questions during layout (font metrics, word widths, picture sizes) and
 * carries out its drawing calls on the SDL renderer and canvas. Layout works in page pixels;
 * painting turns these into window pixels through target_, and draws nothing while that has no
 * canvas. A picture makes a round trip: load_image asks for it through onImageWanted, imageArrived
 * decodes the bytes into images_, and layout and painting look it up there by resolved URL. Font
 * ids index pageFonts_, and the caches of widths and rendered words are keyed by them. The
 * viewport size and base URL must be set before layout, the target before painting.
 */
#include "platform/sdl/HtmlPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/sdl/render/SdlCanvas.h"
#include "platform/sdl/web/PageSource.h"
#include "platform/sdl/web/PictureSize.h"

namespace tv {

namespace {

Color toColor(litehtml::web_color c) { return {c.red, c.green, c.blue, c.alpha}; }

// Text larger than this is drawn at this size: a page's giant letters would take the memory
// of a whole screen each.
constexpr int kMaxFontPixels = 400;
// Bounds of a page's pictures. One larger than kMaxImagePixels is left out (its pixels would
// take too long to unpack in one frame); past kMaxImages requests, or once the pictures held
// unpack to kMaxImageBytes, the rest are left out too.
constexpr long kMaxImagePixels = 2048L * 2048L;
// Counts the page's requested URLs, including those whose picture never arrived or was refused.
constexpr std::size_t kMaxImages = 100;
// At four bytes a pixel, a 2048 by 2048 picture unpacks to 16 MiB, so three of the largest fit
// exactly and a fourth is refused.
constexpr std::size_t kMaxImageBytes = 48u * 1024 * 1024;

// No word is drawn wider than this: the rest of a giant word lies beyond any screen, and its
// picture would take more memory than the machine has.
constexpr int kMaxWordPixels = 8192;

// Positions, sizes and border widths from the layout are clamped to a range far past any screen,
// so that an edge plus a size (or minus a border) is always an int: a page may ask for a border
// of 2^31 - 1 pixels.
constexpr int kMaxCoordinate = 1 << 24;

int clampCoordinate(long long v) {
    return int(std::clamp<long long>(v, -kMaxCoordinate, kMaxCoordinate));
}

// A negative width or height becomes 0, so later code can rely on sizes from 0 to kMaxCoordinate.
litehtml::position clamped(const litehtml::position& p) {
    return {clampCoordinate(p.x), clampCoordinate(p.y), std::clamp(p.width, 0, kMaxCoordinate),
            std::clamp(p.height, 0, kMaxCoordinate)};
}

// The longest start of the text that fits kMaxWordPixels, cut between characters. When measuring
// fails the text comes back whole.
std::string fittingPrefix(TTF_Font* font, const char* text) {
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(font, text, kMaxWordPixels, &extent, &count) != 0) return text;
    // `count` is in characters; find where the count-th one ends in the UTF-8 bytes.
    std::size_t bytes = 0;
    for (int seen = 0; text[bytes]; ++bytes) {
        // UTF-8 continuation bytes have the form 10xxxxxx; other bytes begin a character. For a
        // two-byte letter followed by "a" and a count of 1, the loop passes both bytes of the
        // letter and stops at "a", giving 2 bytes.
        bool startsCharacter = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == count) break;
    }
    return std::string(text, bytes);
}

// The stream stays open for the caller to close, and the caller owns the surface. Null means the
// picture could not be decoded.
SDL_Surface* decode(SDL_RWops* in, PictureFormat format, PictureSize size) {
    switch (format) {
        case PictureFormat::Png:
            return IMG_LoadPNG_RW(in);
        case PictureFormat::Gif:
            return IMG_LoadGIF_RW(in);
        case PictureFormat::Jpeg:
            return IMG_LoadJPG_RW(in);
        case PictureFormat::Webp:
            return IMG_LoadWEBP_RW(in);
        case PictureFormat::Bmp:
            return IMG_LoadBMP_RW(in);
        case PictureFormat::Svg:
            return IMG_LoadSizedSVG_RW(in, int(size.w), int(size.h));
    }
    return nullptr;
}

}  // namespace

HtmlPainter::HtmlPainter(SDL_Renderer* renderer, std::string assetDir)
    : renderer_(renderer), fonts_(std::move(assetDir)) {}

// SDL frees a renderer's textures along with it, so the painter must be destroyed while its
// renderer still exists.
HtmlPainter::~HtmlPainter() {
    dropGlyphs();
    forgetPage();
}

// Bytes that arrive afterwards for the old page find no entry in images_ and are turned down.
// Rendered words stay: pageFonts_ only grows, so an old id in a glyph key never comes to mean
// another font.
void HtmlPainter::forgetPage() {
    for (auto& [url, image] : images_)
        if (image.texture) SDL_DestroyTexture(image.texture);
    images_.clear();
    imageBytes_ = 0;
    caption_.clear();
    widths_.clear();  // the next page's fonts have ids of their own
}

// The result is also the key in images_. A relative address gets the same key in load_image,
// get_image_size and draw_background only as long as baseUrl_ stays the same between them.
std::string HtmlPainter::resolve(const std::string& url) const { return resolveUrl(baseUrl_, url); }

TTF_Font* HtmlPainter::ttf(const Font& font, int pixelSize) {
    const SystemFont& system =
        systemFonts_.match(font.families, font.format.bold, font.format.italic);
    // A system font that matches the page's families comes first; the asset folder's font steps in
    // when none matches or the file does not open.
    if (!system.path.empty())
        if (TTF_Font* f = systemFonts_.open(system, pixelSize, font.format.underline)) return f;
    return fonts_.font(font.format, pixelSize);
}

litehtml::uint_ptr HtmlPainter::create_font(const char* face, int size, int weight,
                                            litehtml::font_style italic, unsigned int decoration,
                                            litehtml::font_metrics* fm) {
    Font font;
    font.families = face ? face : "";
    font.format.size = std::clamp(size, 1, kMaxFontPixels);
    font.format.bold = weight >= 600;
    font.format.italic = italic == litehtml::fontStyleItalic;
    font.format.underline = (decoration & litehtml::font_decoration_underline) != 0;
    pageFonts_.push_back(font);
    if (fm) {
        // Metrics are taken at the page size, not the screen size, so the layout does not depend
        // on the target's scale.
        if (TTF_Font* f = ttf(font, int(font.format.size))) {
            fm->ascent = TTF_FontAscent(f);
            // SDL_ttf gives the descent as a negative number below the baseline, while litehtml
            // expects a positive distance.
            fm->descent = -TTF_FontDescent(f);
            fm->height = TTF_FontHeight(f);
            fm->x_height = fm->ascent / 2;
        } else {
            // With no font to ask, proportions stand in so that lines still have a height: size 16
            // gives ascent 16, descent 4 and height 20.
            fm->ascent = size, fm->descent = size / 4, fm->height = size + size / 4,
            fm->x_height = size / 2;
        }
        // Spaces have to be drawn when underlined, or the line would break between words.
        fm->draw_spaces = font.format.underline;
    }
    return litehtml::uint_ptr(pageFonts_.size());  // 0 stays "no font"
}

int HtmlPainter::text_width(const char* text, litehtml::uint_ptr font) {
    // Ids run from 1 to pageFonts_.size(), so 0 and numbers past the end measure as nothing.
    if (font == 0 || font > pageFonts_.size() || !text || !*text) return 0;
    // Pages repeat their words: measuring each once per font is most of a layout saved.
    std::string key = std::to_string(font) + ':' + text;
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    const Font& chosen = pageFonts_[font - 1];
    TTF_Font* f = ttf(chosen, int(chosen.format.size));
    int w = 0, h = 0;
    // A failed measurement is cached as 0 too, and is not tried again until the cache is emptied.
    if (!f || TTF_SizeUTF8(f, text, &w, &h) != 0) w = 0;
    if (widths_.size() >= 65536) widths_.clear();
    return widths_[key] = w;
}

void HtmlPainter::dropGlyphs() {
    for (auto& [key, g] : glyphs_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    glyphs_.clear();
}

// The caller must have checked the font id. The reference points into glyphs_ and must be used
// before the next call, which may empty the cache.
const HtmlPainter::Glyphs& HtmlPainter::glyphs(const char* text, litehtml::uint_ptr font,
                                               litehtml::web_color color, int pixelSize) {
    // The text cannot contain a zero byte, so the zero after it keeps text and numbers apart.
    // Alpha is left out of the key because draw_text sets it on the texture; one rendering serves
    // each opacity.
    std::string key = std::string(text) + '\0' + std::to_string(font) + ':' +
                      std::to_string(pixelSize) + ':' +
                      std::to_string(color.red << 16 | color.green << 8 | color.blue);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // The whole cache is dropped at once, before the new word is rendered, so the new texture is
    // not among those destroyed.
    if (glyphs_.size() >= 2048) dropGlyphs();
    Glyphs made;
    if (TTF_Font* f = ttf(pageFonts_[font - 1], pixelSize)) {
        std::string shown = fittingPrefix(f, text);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(
                f, shown.c_str(), SDL_Color{color.red, color.green, color.blue, 255})) {
            made.texture = SDL_CreateTextureFromSurface(renderer_, s);
            made.w = s->w, made.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    // A word that could not be rendered is kept without a texture, so the attempt is not repeated
    // each frame.
    return glyphs_[key] = made;
}

void HtmlPainter::draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr font,
                            litehtml::web_color color, const litehtml::position& pos) {
    if (!target_.canvas || font == 0 || font > pageFonts_.size() || !text || !*text) return;
    // Glyphs at the size they appear on screen, so that a stretched page stays sharp.
    int pixelSize = std::clamp(int(std::lround(pageFonts_[font - 1].format.size * target_.scale)),
                               1, 2 * kMaxFontPixels);
    const Glyphs& g = glyphs(text, font, color, pixelSize);
    if (!g.texture) return;
    SDL_SetTextureAlphaMod(g.texture, color.alpha);
    // Only the position is scaled. The texture was rendered at pixelSize, which already includes
    // the scale: a 16 pixel font at scale 1.5 is rendered at 24.
    SDL_FRect dst{float(target_.originX + pos.x * target_.scale),
                  float(target_.originY + pos.y * target_.scale), float(g.w), float(g.h)};
    SDL_RenderCopyF(renderer_, g.texture, nullptr, &dst);
}

// The scale applies first, then the origin: page x 10 at scale 2 with origin 100 lands at window x
// 120.
void HtmlPainter::fill(const litehtml::position& pos, litehtml::web_color color, int radius) {
    if (!target_.canvas || color.alpha == 0 || pos.width <= 0 || pos.height <= 0) return;
    Transform t = Transform::translate(target_.originX, target_.originY) *
                  Transform::scale(target_.scale, target_.scale);
    target_.canvas->fillRect({double(pos.x), double(pos.y), double(pos.width), double(pos.height)},
                             t, toColor(color), 1.0, radius);
}

void HtmlPainter::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    bool round = marker.marker_type == litehtml::list_style_type_disc ||
                 marker.marker_type == litehtml::list_style_type_circle;
    // Half the width as radius makes a square box a full circle, so an 8 pixel disc gets radius 4.
    // Other marker types are filled as plain boxes.
    fill(marker.pos, marker.color, round ? marker.pos.width / 2 : 0);
}

void HtmlPainter::load_image(const char* src, const char*, bool) {
    std::string url = resolve(src ? src : "");
    // At the limit only new URLs are refused; one already in images_ goes on to the check below.
    if (url.empty() || (!images_.count(url) && images_.size() >= kMaxImages)) return;
    Image& image = images_[url];
    if (image.requested) return;
    // Set before the callback, so that a callback that leads back here for the same URL does not
    // ask twice.
    image.requested = true;
    if (onImageWanted) onImageWanted(url);
}

// `url` must be the string that onImageWanted was given, since it is looked up as it stands.
bool HtmlPainter::imageArrived(const std::string& url, const std::string& bytes) {
    auto it = images_.find(url);
    // A picture already held is not replaced. The size limit also keeps the cast to int below in
    // range.
    if (it == images_.end() || bytes.empty() || it->second.texture ||
        bytes.size() > 64u * 1024 * 1024)
        return false;
    Image& image = it->second;
    // The size its header declares decides before anything is unpacked.
    std::optional<PictureSize> size = pictureSize(bytes);
    if (!size || size->w * size->h > kMaxImagePixels) return false;
    std::size_t unpacked = std::size_t(size->w * size->h) * 4;
    if (imageBytes_ + unpacked > kMaxImageBytes) return false;
    // Decoded as the format whose header was read, never as the image library guesses; an SVG
    // is drawn at the size it declares, whatever its shapes reach.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = in ? decode(in, *pictureFormat(bytes), *size) : nullptr;
    // The stream reads straight from `bytes` and the format loaders do not close it, so it is
    // closed here, once decoding is over.
    if (in) SDL_RWclose(in);
    if (!surface) return false;
    // The header may have declared less than the data unpacks to; a surface with more pixels than
    // declared is dropped, because the bounds were checked against the declared size.
    if (long(surface->w) * surface->h <= size->w * size->h) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        image.w = surface->w, image.h = surface->h;
        if (image.texture) SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
        // Counts the size actually decoded, and only once a texture exists, so a failed picture
        // uses up none of the allowance.
        if (image.texture) imageBytes_ += std::size_t(image.w) * std::size_t(image.h) * 4;
    }
    SDL_FreeSurface(surface);
    return image.texture != nullptr;
}

// Gives 0 by 0 until the picture has been decoded, so a page laid out earlier needs a new layout
// to make room for it.
void HtmlPainter::get_image_size(const char* src, const char*, litehtml::size& sz) {
    auto it = images_.find(resolve(src ? src : ""));
    sz.width = it == images_.end() ? 0 : it->second.w;
    sz.height = it == images_.end() ? 0 : it->second.h;
}

void HtmlPainter::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    // The colour goes down first, so it shows through a transparent picture and remains when the
    // picture is missing. The top left radius serves for all four corners.
    fill(bg.clip_box, bg.color, bg.border_radius.top_left_x);
    if (bg.image.empty() || !target_.canvas) return;
    auto it = images_.find(resolve(bg.image));
    if (it == images_.end() || !it->second.texture) return;
    const Image& image = it->second;
    // The picture sits at the position litehtml computed (page coordinates), repeated across
    // the box as the style asks; the box clips it.
    int w = std::min(bg.image_size.width > 0 ? bg.image_size.width : image.w, kMaxCoordinate);
    int h = std::min(bg.image_size.height > 0 ? bg.image_size.height : image.h, kMaxCoordinate);
    // Both are divisors and loop steps below, so a zero would divide by zero or never advance.
    if (w <= 0 || h <= 0) return;
    const litehtml::position box = clamped(bg.clip_box);
    bool across = bg.repeat == litehtml::background_repeat_repeat ||
                  bg.repeat == litehtml::background_repeat_repeat_x;
    bool down = bg.repeat == litehtml::background_repeat_repeat ||
                bg.repeat == litehtml::background_repeat_repeat_y;
    int x0 = clampCoordinate(bg.position_x), y0 = clampCoordinate(bg.position_y);
    // Moves the start back by whole tiles until it lies left of the box, keeping the pattern's
    // phase. With the box at 100, a position of 130 and tiles of 50, it starts at 80. A position
    // already left of the box also ends at or before its edge.
    if (across) x0 -= ((x0 - box.x) / w + 1) * w;
    if (down) y0 -= ((y0 - box.y) / h + 1) * h;
    // Without repetition the end is one past the start, so the loop runs exactly once in that
    // direction.
    int x1 = across ? box.x + box.width : x0 + 1, y1 = down ? box.y + box.height : y0 + 1;
    // Tiles of 4 pixels over a 400 by 400 box at 0 count 102 each way, 10404 in all, and are left
    // out; tiles of 8 count 52 each way, 2704, and are drawn.
    if (long((x1 - x0) / w + 1) * long((y1 - y0) / h + 1) > 4096)
        return;  // a speck tiled over a page
    target_.canvas->pushClip({target_.originX + box.x * target_.scale,
                              target_.originY + box.y * target_.scale, box.width * target_.scale,
                              box.height * target_.scale});
    for (int y = y0; y < y1; y += h)
        for (int x = x0; x < x1; x += w) {
            SDL_FRect dst{float(target_.originX + x * target_.scale),
                          float(target_.originY + y * target_.scale), float(w * target_.scale),
                          float(h * target_.scale)};
            SDL_RenderCopyF(renderer_, image.texture, nullptr, &dst);
        }
    // This clip is not counted in clips_, so it has to be popped here and no path may leave
    // between the push and this line.
    target_.canvas->popClip();
}

void HtmlPainter::draw_borders(litehtml::uint_ptr, const litehtml::borders& b,
                               const litehtml::position& box, bool) {
    litehtml::position p = clamped(box);
    auto width = [](const litehtml::border& border) {
        return std::clamp(border.width, 0, kMaxCoordinate);
    };
    // Styles other than none and hidden are all drawn as solid bars.
    auto side = [&](const litehtml::border& border, litehtml::position at) {
        if (at.width > 0 && at.height > 0 && border.style != litehtml::border_style_none &&
            border.style != litehtml::border_style_hidden)
            fill(at, border.color);
    };
    int top = width(b.top), bottom = width(b.bottom), left = width(b.left), right = width(b.right);
    // The bars lie inside the box, and the left and right ones, drawn last, cover the corners. A
    // bottom border of 3 on a box at y 10 with height 50 starts at y 57.
    side(b.top, {p.x, p.y, p.width, top});
    side(b.bottom, {p.x, p.y + p.height - bottom, p.width, bottom});
    side(b.left, {p.x, p.y, left, p.height});
    side(b.right, {p.x + p.width - right, p.y, right, p.height});
}

void HtmlPainter::set_base_url(const char* base) {
    // A relative base is resolved against the address set before it; an empty one changes nothing.
    if (base && *base) baseUrl_ = resolve(base);
}

void HtmlPainter::on_anchor_click(const char* url, const litehtml::element::ptr&) {
    if (url && onLink) onLink(resolve(url));
}

void HtmlPainter::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // Works byte by byte. The cast matters because a negative char is undefined for toupper and
    // tolower. In the C locale the bytes of non-ASCII letters stay as they are.
    if (tt == litehtml::text_transform_uppercase)
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_lowercase)
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    else if (tt == litehtml::text_transform_capitalize && !text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
}

// The clip is a plain rectangle; rounded corners are not followed.
void HtmlPainter::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                           bool) {
    if (!target_.canvas) return;
    target_.canvas->pushClip({target_.originX + pos.x * target_.scale,
                              target_.originY + pos.y * target_.scale, pos.width * target_.scale,
                              pos.height * target_.scale});
    ++clips_;
}

// clips_ keeps an unmatched call from popping a clip that set_clip did not push. The canvas must
// stay the same between a set_clip and its del_clip, or the push and pop go to different places.
void HtmlPainter::del_clip() {
    if (!target_.canvas || clips_ == 0) return;
    target_.canvas->popClip();
    --clips_;
}

void HtmlPainter::get_client_rect(litehtml::position& client) const {
    client = {0, 0, clientW_, clientH_};
}

void HtmlPainter::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    // The viewport also serves as the device size, so media rules on either give the same answer.
    media.width = media.device_width = clientW_;
    media.height = media.device_height = clientH_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // Agrees with pt_to_px, which counts 96 pixels to 72 points.
    media.resolution = 96;
}

void HtmlPainter::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

}  // namespace tv
