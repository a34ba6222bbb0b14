// Photos through the desktop's decoder: what is refused, what a kept picture looks like, a
// camera's turn, and the scaling a photo many times the frame's size needs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cmath>
#include <functional>

#include "platform/core/PictureHeader.h"
#include "platform/sdl/render/RuntimeImages.h"
#include "platform/sdl/render/SdlGraphics.h"
#include "platform/sdl/render/SdlPictures.h"

using namespace tv;

namespace {

using Paint = std::function<void(int x, int y, Uint8* rgb)>;

// The caller owns the surface. Rows are found through the pitch, because SDL pads them: a row of
// two 3-byte pixels takes 8 bytes, not 6.
SDL_Surface* painted(int w, int h, const Paint& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            paint(x, y, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3);
    return s;
}

// A photo-like picture: smooth gradients with fine grain, which JPEG finds hard to squeeze.
void photoLike(int x, int y, Uint8* p) {
    // The shift leaves the top five bits, a grain of 0 to 31. It depends only on the position, so
    // each run paints the same picture and gets files of the same size.
    unsigned grain = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 27;
    p[0] = Uint8((x / 7 + grain) & 0xFF);
    p[1] = Uint8((y / 5 + grain * 2) & 0xFF);
    p[2] = Uint8(((x + y) / 11) & 0xFF);
}

// Takes over the surface and frees it, so a painted picture can be passed in directly. A failed
// save gives back no bytes.
Bytes saved(SDL_Surface* s, bool jpeg) {
    // A memory stream cannot grow, so the buffer is made larger than the raw pixels with room for
    // headers: 64 by 48 gets 12,288 + 65,536 bytes. It is cut to the written length afterwards.
    Bytes buffer(std::size_t(s->w) * std::size_t(s->h) * 4 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    int rc = jpeg ? IMG_SaveJPG_RW(s, out, 0, 92) : IMG_SavePNG_RW(s, out, 0);
    // The position is the number of bytes written and must be read before the stream is closed.
    buffer.resize(rc == 0 ? std::size_t(SDL_RWtell(out)) : 0);
    SDL_RWclose(out);
    SDL_FreeSurface(s);
    return buffer;
}

Bytes webp(int w, int h, const Paint& paint) {
    SDL_Surface* s = painted(w, h, paint);
    std::uint8_t* out = nullptr;
    // The encoder allocates the output itself, and it has to go back through WebPFree. On failure
    // the size is 0 and the result is empty.
    std::size_t size = WebPEncodeRGB(static_cast<Uint8*>(s->pixels), w, h, s->pitch, 90, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    SDL_FreeSurface(s);
    return bytes;
}

// An Exif segment saying "turn a quarter clockwise", put in right after the start marker.
Bytes turnedQuarter(Bytes jpeg) {
    Bytes exif = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                  0,    1,    0x01, 0x12, 0,   3,   0,   0,   0, 1, 0,   6,   0, 0,  0, 0, 0, 0};
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

struct Rgb {
    int r, g, b;
};

// Assumes three bytes per pixel in red, green, blue order and does not check the position; x and y
// must lie inside the picture.
Rgb pixelOf(const SDL_Surface& s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 3;
    return {p[0], p[1], p[2]};
}

SDL_Surface* decodedJpeg(const Bytes& bytes) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it even when decoding fails.
    SDL_Surface* s = IMG_LoadTyped_RW(in, 1, "JPG");
    // The decoder may choose another pixel layout, so the picture is converted to the one pixelOf
    // reads. The result is null if either step fails; otherwise the caller frees it.
    SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    return rgb;
}

class PictureImportTest : public ::testing::Test {
  protected:
    // Must stay above the importer, which is built with a reference to it and registers its
    // pictures there.
    RuntimeImages images;
    SdlPictureImport import{images};
};

}  // namespace

TEST_F(PictureImportTest, RefusesWhatIsNotAPictureIsDamagedOrTooLarge) {
    Bytes good = saved(painted(64, 48, photoLike), true);
    Bytes cutInHalf(good.begin(), good.begin() + long(good.size() / 2));
    Bytes headerOnly = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,    0,   13, 'I',
        'H',  'D', 'R', 0,   0,    0x1F, 0x40, 0,    0, 0x1B, 0x58};  // 8000 x 7000: 56 megapixels
    // There are no real pixels behind the header, so the file can be turned away by the size it
    // claims, before memory for 56 million pixels is needed.
    headerOnly.resize(4096, 0);
    Bytes pngCut = saved(painted(64, 48, photoLike), false);
    // The closing PNG chunk is 12 bytes, so cutting 20 removes it and the end of the chunk before
    // it.
    pngCut.resize(pngCut.size() - 20);
    Bytes webpCut = webp(64, 48, photoLike);
    webpCut.resize(webpCut.size() / 2);
    Bytes scrambled = good;
    // The first 200 bytes and the last two are kept, so the file still begins and ends like a
    // JPEG. A check of the ends alone would let it through.
    for (std::size_t i = 200; i < scrambled.size() - 2; ++i) scrambled[i] = 0xFF;
    const std::pair<const char*, Bytes> cases[] = {
        {"nothing", {}},
        {"a text file", Bytes(500, 'a')},
        {"a jpeg cut in half", cutInHalf},
        {"a png without its end", pngCut},
        {"a webp cut in half", webpCut},
        {"a jpeg whose data is gone", scrambled},
        {"over 50 megapixels", headerOnly},
    };
    for (const auto& [what, file] : cases) {
        // Both ways in have to refuse: opening a new photo and showing a stored picture.
        EXPECT_FALSE(import.openNow(file)) << what;
        EXPECT_FALSE(import.show(file)) << what;
    }
    EXPECT_EQ(images.count(), 0u) << "nothing is kept of a refused file";
    // An importer that refused everything would pass the loop above, so the undamaged source of
    // the broken JPEGs has to open.
    EXPECT_TRUE(import.openNow(good));
}

TEST_F(PictureImportTest, EachFormatOpensWithAPreviewThatCanBeDrawn) {
    // Shares the importer's image table, which is how a preview made by one can be drawn by the
    // other.
    SdlGraphics graphics("", &images);
    const std::pair<const char*, Bytes> cases[] = {
        {"jpeg", saved(painted(3000, 2000, photoLike), true)},
        {"png", saved(painted(300, 200, photoLike), false)},
        {"webp", webp(300, 200, photoLike)},
    };
    for (const auto& [what, file] : cases) {
        auto opened = import.openNow(file);
        ASSERT_TRUE(opened) << what;
        double longest = std::max(opened->pixels.w, opened->pixels.h);
        // The longer side is limited to 1600 and small pictures are not enlarged: 3000 by 2000 is
        // scaled by 1600 / 3000 to a width of 1600, while 300 by 200 keeps its 300.
        EXPECT_EQ(opened->previewPixels.w,
                  std::round(opened->pixels.w * std::min(1.0, 1600 / longest)))
            << what;
        Size drawn = graphics.imageSize(opened->preview);
        EXPECT_EQ(drawn.w, opened->previewPixels.w) << what;
        EXPECT_EQ(drawn.h, opened->previewPixels.h) << what;
        import.close(*opened);
        // Closing has to remove the preview from the table. A size of 0 shows that the graphics no
        // longer find it.
        EXPECT_EQ(graphics.imageSize(opened->preview).w, 0) << what << ": closed";
    }
}

// A 12-megapixel photo cropped to a frame at twice the design size: a JPEG of the frame's
// pixels, under the bound, showing the part that was cropped.
TEST_F(PictureImportTest, TheKeptPictureIsTheCropAtTheFramesPixelsUnder250KB) {
    auto opened = import.openNow(saved(painted(4000, 3000, photoLike), true));
    ASSERT_TRUE(opened);
    // The crop is 2000 by 1500, the same 4:3 shape as the 1280 by 960 result, so the picture
    // shrinks by 0.64 both ways without being stretched.
    std::optional<Bytes> kept = import.finishNow(*opened, {1000, 500, 2000, 1500}, 1280, 960);
    ASSERT_TRUE(kept);
    // The grain in the source makes this bound hard to meet; a smooth picture would pass at almost
    // any JPEG quality.
    EXPECT_LE(kept->size(), PictureImport::kMaxStoredBytes);
    auto header = readPictureHeader(*kept);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->kind, PictureKind::Jpeg);
    EXPECT_EQ(header->width, 1280);
    EXPECT_EQ(header->height, 960);
    auto shown = import.show(*kept);
    ASSERT_TRUE(shown) << "a kept picture can be shown again";
    EXPECT_EQ(shown->pixels.w, 1280);
    import.forget(shown->image);
    EXPECT_FALSE(images.find(shown->image));
    import.close(*opened);
    // After closing, the handle is still in the caller's hands, but finishing with it must fail
    // and not read released pixels.
    EXPECT_FALSE(import.finishNow(*opened, {0, 0, 10, 10}, 10, 10)) << "closed";
}

TEST_F(PictureImportTest, APhotoTakenSidewaysIsTurnedUpright) {
    // Red on the left, blue on the right; a quarter turn clockwise puts red on top.
    Bytes file = turnedQuarter(saved(painted(80, 40,
                                             [](int x, int, Uint8* p) {
                                                 p[0] = x < 40 ? 220 : 0;
                                                 p[1] = 0;
                                                 p[2] = x < 40 ? 0 : 220;
                                             }),
                                     true));
    // Checks the test's own file first: if the orientation were not read as 6, the failures below
    // would point at the turning instead.
    ASSERT_EQ(readPictureHeader(file)->orientation, 6);
    auto opened = import.openNow(file);
    ASSERT_TRUE(opened);
    // The quarter turn swaps the sides, so 80 by 40 on file is reported as 40 by 80, and the crop
    // below is given in those turned pixels.
    EXPECT_EQ(opened->pixels.w, 40);
    EXPECT_EQ(opened->pixels.h, 80);
    SDL_Surface* kept = decodedJpeg(*import.finishNow(*opened, {0, 0, 40, 80}, 40, 80));
    ASSERT_TRUE(kept);
    // The old column becomes the new row: row 10 was column 10, in the red half, and row 70 was
    // column 70, in the blue. Both are 30 pixels or so from the colour edge at 40, where JPEG
    // would blur the two together.
    Rgb top = pixelOf(*kept, 20, 10), bottom = pixelOf(*kept, 20, 70);
    // The painted values are 220 and 0. The wide margins allow for two rounds of JPEG loss and
    // still tell red from blue.
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 60);
    SDL_FreeSurface(kept);
}

TEST(PictureScaling, ShrinkingAveragesWhatEachPixelCovers) {
    // One-pixel stripes shrunk by four: an even grey, where a nearest-pixel scale would give
    // all black or all white.
    SDL_Surface* stripes =
        painted(400, 400, [](int x, int, Uint8* p) { p[0] = p[1] = p[2] = x % 2 ? 255 : 0; });
    // Each result pixel covers four columns, 0, 255, 0 and 255, whose mean is 127.5; hence 128
    // give or take 2.
    SDL_Surface* small = scalePicture(*stripes, {0, 0, 400, 400}, 100, 100);
    ASSERT_TRUE(small);
    // Both edges are looked at as well as the middle, since sampling outside the source would show
    // there first.
    for (int x : {0, 33, 99}) EXPECT_NEAR(pixelOf(*small, x, 50).r, 128, 2) << x;
    // Growing a two-pixel picture blends between its pixels.
    SDL_Surface* two =
        painted(2, 1, [](int x, int, Uint8* p) { p[0] = p[1] = p[2] = x ? 200 : 0; });
    SDL_Surface* wide = scalePicture(*two, {0, 0, 2, 1}, 8, 1);
    // The outermost pixels keep the source values exactly, with nothing blended in from beyond the
    // edge.
    EXPECT_EQ(pixelOf(*wide, 0, 0).r, 0);
    EXPECT_EQ(pixelOf(*wide, 7, 0).r, 200);
    // With pixel centres lined up, pixel 4 falls at 4.5 / 4 - 0.5 = 0.625 of the way from 0 to
    // 200, about 125. A nearest-pixel scale would give 0 or 200 and miss the range.
    EXPECT_GT(pixelOf(*wide, 4, 0).r, 60);
    EXPECT_LT(pixelOf(*wide, 4, 0).r, 140);
    // scalePicture returns a new surface and leaves its source alone, so all four are freed here.
    for (SDL_Surface* s : {stripes, small, two, wide}) SDL_FreeSurface(s);
}
