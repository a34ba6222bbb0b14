/*
 * Draws the tiles, the slots and the scene picture of an own question at run time. A tile or slot
 * is a stack of rounded boxes, each added over the one before and leaving a border of it visible,
 * so the order of the addChild calls matters. The scene is found by question number in the round's
 * table: a photo is decoded through the picture service, anything else is a bitmap from the asset
 * library.
 */
#include "own/OwnQuestionArt.h"

#include "app/AppRoot.h"
#include "own/OwnRound.h"
#include "platform/core/BoardLayout.h"
#include "platform/core/Runtime.h"
#include "session/PanelParts.h"

namespace tavora {

namespace {

const tv::Color kTileEdge = tv::Color::rgb(0xC98F45);
const tv::Color kTileSide = tv::Color::rgb(0xE9B96E);
const tv::Color kTileFace = tv::Color::rgb(0xFFFAF0);
const tv::Color kSlotRim = tv::Color::rgb(0xA99BC4);
const tv::Color kSlotFace = tv::Color::rgb(0xEFE6D6);
constexpr double kCorner = 14;

std::shared_ptr<tv::RectShape> box(const char* name, tv::Rect r, tv::Color fill, double corner) {
    auto shape = std::make_shared<tv::RectShape>(name, tv::Size{r.w, r.h}, fill, corner);
    shape->x = r.x;
    shape->y = r.y;
    return shape;
}

// A photo drawn while its screen shows it: its decoded picture goes with the screen.
class ShownPhoto : public tv::Bitmap {
  public:
    ShownPhoto(tv::PictureImport& pictures, std::string image, tv::Size size)
        : tv::Bitmap("scene", std::move(image), size), pictures_(pictures) {}
    // `image` here is the base class's member, still alive while this body runs; the constructor's
    // parameter of the same name was moved into it.
    ~ShownPhoto() override { pictures_.forget(image); }

  private:
    // Held by reference, so the picture service has to outlive each photo shown through it.
    tv::PictureImport& pictures_;
};

}  // namespace

tv::DisplayPtr makeOwnTile(const TileData& t) {
    auto tile = std::make_shared<tv::Container>(t.name);
    // The face area stops 5 units above the tile's bottom to let the side show as thickness. For h
    // = 60, face is 55: the side reaches down to 58.5, the edge to 55 and the cream face to 52.5.
    const double w = t.width, h = t.height, face = h - 5;
    tile->addChild(box("side", {1.5, 4, w - 3, h - 5.5}, kTileSide, kCorner));
    tile->addChild(box("edge", {1.5, 1.5, w - 3, face - 1.5}, kTileEdge, kCorner));
    tile->addChild(box("face", {4, 4, w - 8, face - 6.5}, kTileFace, kCorner - 2));
    // Centred on half of `face`, not of the full height, so the word sits in the middle of the
    // card and not of the card plus its side.
    tile->addChild(text("word", t.word, centredLine(0, face / 2, w, tv::board::kFontSize),
                        tv::board::kFontSize, look::kInk, tv::TextAlign::Center));
    return tile;
}

tv::DisplayPtr makeOwnSlot(const SlotData& s) {
    auto slot = std::make_shared<tv::Container>(s.name);
    // The rim shows 3 units wide around the face: a 100 by 60 slot has a rim box of 96 by 56 and a
    // face of 90 by 50. The face's corner is smaller by the same 3, which keeps the two curves
    // parallel.
    slot->addChild(box("rim", {2, 2, s.width - 4.0, s.height - 4.0}, kSlotRim, kCorner));
    slot->addChild(box("face", {5, 5, s.width - 10.0, s.height - 10.0}, kSlotFace, kCorner - 3));
    return slot;
}

tv::DisplayPtr makeOwnScene(AppRoot& root, int number) {
    const OwnQuestion* own = ownQuestion(root, number);
    const tv::Size frame{double(kPictureFrame.width), double(kPictureFrame.height)};
    tv::PictureImport* pictures = root.runtime.services().pictures;
    if (own && own->sentence.picture.isPhoto() && pictures) {
        auto bytes = ownPhoto(root, own->sentence);
        // Either step can come back empty, the bytes or their decoding; the code then goes on to
        // the library bitmap below.
        auto shown = bytes ? pictures->show(tv::Bytes(bytes->begin(), bytes->end())) : std::nullopt;
        if (shown) return std::make_shared<ShownPhoto>(*pictures, shown->image, frame);
    }
    auto scene = root.runtime.assets().bitmap(own ? own->sentence.picture.libraryId : "", "scene");
    scene->size = frame;
    return scene;
}

}  // namespace tavora
