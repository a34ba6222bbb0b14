// The editor's picture step: one of the game's own pictures from a grid (the scenes and the single
// subjects, each with its box of what it is about), or a photo: dropped on the desktop's window
// or taken or picked in the browser, placed in the frame, with a box over what it is about.
#include <algorithm>
#include <cmath>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnRound.h"
#include "own/OwnSentence.h"
#include "own/PhotoPlacer.h"
#include "own/PictureLibrary.h"
#include "own/SentencePicture.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr int kColumns = 5, kRows = 3;
constexpr std::size_t kPerPage = kColumns * kRows;
// 150 * 300 / 620 is 72.6, rounded up to 73.
constexpr tv::Size kCard{150, 73};  // the pictures' own shape, 620 x 300, and a finger's height
// Five cards and four gaps take 838 units across; three rows and two gaps take 247 down.
constexpr double kGapX = 22, kGapY = 14;
constexpr double kTop = 76;          // below the step's first line
constexpr double kFrameScale = 0.8;  // the photo's frame on the panel, of the question's
// Zooming out uses 1 / 1.25, so one tap each way cancels out away from the limits. Six taps in
// from the least size give about 3.8 times, and the seventh stops at kMaxZoom.
constexpr double kZoomStep = 1.25;
constexpr double kColumnGap = 20;
constexpr double kLargestPixelRatio = 2;  // a photo is kept at most twice the frame's units
const char* const kUnusable = "That picture could not be used.";

// The draft's picture changes in two places only: choose(), at once, and the end of usePhoto().
// Between a photo's opening and its use it lives in placer_ alone, and problem() holds the step
// back for as long as placer_ is set.
class PictureStep : public StepView {
  public:
    PictureStep(std::string name, AppRoot& root, OwnSentence& draft, tv::Rect area)
        : StepView(std::move(name), root, draft, area),
          service_(root.runtime.services().pictures),
          shelf_(service_) {}
    // Gone with its panel (the game went home): the decoded photo goes too.
    ~PictureStep() override {
        // After leave() placer_ is already null, so the picture is not closed a second time.
        if (placer_) service_->close(placer_->picture());
    }

    void build() override {
        const auto& assets = root_.runtime.assets();
        // The page that holds the chosen picture comes first.
        const auto& pictures = pictureLibrary();
        // Picture 17 is on page 17 / 15 = 1, the second. A draft with no library picture matches
        // nothing, as readLibrary() lets no empty name in, and page_ stays 0.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].image == draft_.picture.libraryId) page_ = i / kPerPage;
        addChild(text("ownPictureLabel", "Choose a picture.",
                      centredLine(area_.x, area_.y + 32, 280, 26), 26, look::kInk,
                      tv::TextAlign::Left, true));
        // The label keeps the first 300 units; the two choices share the rest, less the gap
        // between them.
        const double w = (area_.w - 300 - kColumnGap) / 2;
        addChild(makeRadioChoice(assets, "ownPicturesChoice", "Our pictures",
                                 {area_.x + 300, area_.y, w, 64}));
        addChild(makeRadioChoice(assets, "ownPhotoChoice", "A photo",
                                 {area_.x + 300 + w + kColumnGap, area_.y, w, 64}));
        setClick(*getChildByName("ownPicturesChoice"), [this] { showSource(false); });
        setClick(*getChildByName("ownPhotoChoice"), [this] { showSource(true); });
        // A file may arrive at any time on this step: it is taken as the photo.
        files_ = root_.runtime.input().listenFiles(tv::Owner(weak_from_this()),
                                                   [this](const tv::FileInput& f) { arrived(f); });
        // Pinching or the mouse wheel over the photo makes it bigger or smaller.
        zooms_ = root_.runtime.input().listenZoom(tv::Owner(weak_from_this()),
                                                  [this](const tv::ZoomInput& z) { zoomed(z); });
        // Last, since it ticks the two choices made above. A sentence that already has its photo
        // opens on the photo side.
        showSource(draft_.picture.isPhoto() && !draft_.picture.photo.empty());
    }

    // An open placer is asked about first: the draft may still hold an earlier picture, and going
    // on would quietly keep that one instead of the photo being placed.
    std::optional<std::string> problem() const override {
        if (placer_) return "Tap \u201CUse this photo\u201D first, or choose one of our pictures.";
        if (draft_.picture.libraryId.empty() && draft_.picture.photo.empty())
            return "Choose a picture first.";
        return std::nullopt;
    }

    // The editor calls this before it takes the step away, both on a change of step and on
    // closing.
    void leave() override {
        root_.runtime.input().unlistenFiles(files_);
        root_.runtime.input().unlistenZoom(zooms_);
        dropPlacer();
    }

  private:
    // Kept from the start: the service outlives the game's screens, the root may not.
    tv::PictureImport& pictures() const { return *service_; }

    // Both views are thrown away and the wanted one is built afresh from the draft and placer_. A
    // photo being placed survives a look at the grid, with its place and box, because placer_
    // holds it too.
    void showSource(bool photo) {
        photoShown_ = photo;
        setTicked(getChildByName("ownPicturesChoice"), !photo);
        setTicked(getChildByName("ownPhotoChoice"), photo);
        for (const char* old : {"ownPictureGrid", "ownPhotoView"})
            if (auto* view = getChildByName(old)) removeChild(view);
        if (photo)
            showPhotoView();
        else
            showGrid();
    }

    // --- the grid of the game's own pictures ----------------------------------------------

    std::size_t pages() const { return (pictureLibrary().size() + kPerPage - 1) / kPerPage; }

    // Turning a page and choosing a picture call this directly, without showSource(), so it has to
    // remove the old grid itself.
    void showGrid() {
        if (auto* old = getChildByName("ownPictureGrid")) removeChild(old);
        auto grid = std::make_shared<tv::Container>("ownPictureGrid");
        const auto& assets = root_.runtime.assets();
        const auto& pictures = pictureLibrary();
        const double gridWidth = kColumns * kCard.w + (kColumns - 1) * kGapX;
        const double left = area_.x + (area_.w - gridWidth) / 2, top = area_.y + kTop + 8;
        const std::size_t first = page_ * kPerPage;
        for (std::size_t i = first; i < std::min(pictures.size(), first + kPerPage); ++i) {
            // The place on the page, counted along the rows: on the second page picture 22 has at
            // = 7, which is column 2 of row 1, 344 units right of the first card and 87 below it.
            const std::size_t at = i - first;
            const tv::Rect box{left + (at % kColumns) * (kCard.w + kGapX),
                               top + (at / kColumns) * (kCard.h + kGapY), kCard.w, kCard.h};
            auto card =
                pictureCard(assets, "ownPicture_" + pictures[i].image, pictures[i].image, box);
            // The click may keep this pointer: the library is a static const list, built once and
            // never changed.
            const LibraryPicture* p = &pictures[i];
            setClick(*card, [this, p] { choose(*p); });
            grid->addChild(card);
            if (pictures[i].image == draft_.picture.libraryId)
                grid->addChild(chosenOutline("ownPictureChosen", box));
        }
        // The 80 units left free on each side hold a 72-unit turn button and a small gap.
        grid->addChild(
            text("ownPicturePage",
                 "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages()),
                 centredLine(footer.x + 80, footer.y + 36, footer.w - 160, ownlook::kBody),
                 ownlook::kBody, ownlook::kMuted, tv::TextAlign::Center));
        // A button is made only where there is a page to turn to. That is what keeps page_ in
        // range, as the click itself does not check.
        if (page_ > 0)
            addTurn(*grid, "ownPicturesBack", "btn_page_back", {footer.x, footer.y, 72, 72}, -1);
        if (page_ + 1 < pages())
            addTurn(*grid, "ownPicturesOn", "btn_page_on", {footer.right() - 72, footer.y, 72, 72},
                    +1);
        addChild(grid);
    }

    void addTurn(tv::Container& grid, const std::string& name, const std::string& image,
                 tv::Rect box, int by) {
        grid.addChild(sizedButton(root_.runtime.assets(), image, name, box));
        setClick(*grid.getChildByName(name), [this, by] {
            // Goes through int because by may be -1 and page_ is unsigned.
            page_ = static_cast<std::size_t>(static_cast<int>(page_) + by);
            showGrid();
        });
    }

    // Dropping the placer first ends any photo being placed, so problem() no longer asks for it.
    // The new picture has an empty photo field and brings its own box from the library, so nothing
    // has to be drawn.
    void choose(const LibraryPicture& p) {
        dropPlacer();
        draft_.picture = OwnPicture{p.image, {}, p.subject};
        showGrid();
        chosen();
    }

    // --- a photo ---------------------------------------------------------------------------

    tv::Rect frameBox() const {
        // With the scale of 0.8 this is 496 x 240. Drawing and the test in zoomed() share it, so
        // they agree on where the frame is.
        return {area_.x, area_.y + kTop + 8, kPictureFrame.width * kFrameScale,
                kPictureFrame.height * kFrameScale};
    }

    void showPhotoView() {
        auto view = std::make_shared<tv::Container>("ownPhotoView");
        // Joined to the tree before it is filled, because setPlacing(), reached through
        // addPlacingControls(), looks its buttons up by the path "ownPhotoView/...".
        auto* shown = static_cast<tv::Container*>(addChild(view));
        const tv::Rect frame = frameBox();
        const double column = frame.right() + kColumnGap, columnWidth = area_.right() - column;
        // A photo being placed comes before the one the draft keeps; the kept one, or an empty
        // frame, shows only when there is no placer.
        if (placer_) {
            placer_->x = frame.x;
            placer_->y = frame.y;
            shown->addChild(placer_);
            addPlacingControls(*shown, column, columnWidth);
            return;
        }
        shown->addChild(pictureCard(
            root_.runtime.assets(), "ownPhotoFrame",
            draft_.picture.isPhoto() ? shelf_.imageOfPhoto(draft_.picture.photo) : "", frame));
        const bool kept = draft_.picture.isPhoto() && !draft_.picture.photo.empty();
        const std::string how = pictures().canChoose()
                                    ? "Take a photo or pick one from this device."
                                    : "Drop a picture file on this window.";
        auto hint =
            text("ownPhotoHint", kept ? "This sentence's photo. " + how + " to change it." : how,
                 {column, frame.y, columnWidth, 120}, ownlook::kBody, look::kInk);
        hint->wordWrap = hint->multiline = true;
        shown->addChild(hint);
        // choose() is given no callback: whatever way a file comes, it enters this step through
        // arrived(). Without a chooser there is no button, only the hint.
        if (pictures().canChoose()) {
            shown->addChild(sizedButton(root_.runtime.assets(), "btn_photo", "ownTakePhotoBtn",
                                        {column, frame.y + 130, std::min(340.0, columnWidth), 72}));
            // The browser opens its chooser only in answer to a touch.
            setClick(*shown->getChildByName("ownTakePhotoBtn"), [this] { pictures().choose(); });
        }
    }

    void addPlacingControls(tv::Container& view, double left, double width) {
        const auto& assets = root_.runtime.assets();
        const double top = frameBox().y;
        view.addChild(
            makeRadioChoice(assets, "ownPlacePhoto", "Move the photo", {left, top, width, 64}));
        view.addChild(makeRadioChoice(assets, "ownMarkSubject", "Box what it shows",
                                      {left, top + 72, width, 64}));
        setClick(*view.getChildByName("ownPlacePhoto"), [this] { setPlacing(true); });
        setClick(*view.getChildByName("ownMarkSubject"), [this] { setPlacing(false); });
        view.addChild(sizedButton(assets, "btn_zoom_out", "ownZoomOut", {left, top + 146, 72, 72}));
        view.addChild(
            sizedButton(assets, "btn_zoom_in", "ownZoomIn", {left + 82, top + 146, 72, 72}));
        // The zoom and use buttons call on placer_ unchecked, which holds because showPhotoView()
        // makes these controls only while it is set.
        setClick(*view.getChildByName("ownZoomOut"), [this] { placer_->zoom(1 / kZoomStep); });
        setClick(*view.getChildByName("ownZoomIn"), [this] { placer_->zoom(kZoomStep); });
        view.addChild(sizedButton(assets, "btn_use_photo", "ownUsePhotoBtn",
                                  {left, top + 228, std::min(320.0, width), 72}));
        setClick(*view.getChildByName("ownUsePhotoBtn"), [this] { usePhoto(); });
        // The controls are new but the placer may not be: this brings the ticks and zoom buttons
        // into line with the mode it was left in.
        setPlacing(placer_->mode() == PhotoPlacer::Mode::Place);
    }

    void setPlacing(bool placing) {
        placer_->setMode(placing ? PhotoPlacer::Mode::Place : PhotoPlacer::Mode::Box);
        setTicked(find("ownPhotoView/ownPlacePhoto"), placing);
        setTicked(find("ownPhotoView/ownMarkSubject"), !placing);
        // Zooming belongs to placing; zoomed() ignores the pinch and the wheel in the box mode in
        // the same way.
        for (const char* zoom : {"ownZoomOut", "ownZoomIn"})
            if (auto* b = find(std::string("ownPhotoView/") + zoom)) b->visible = placing;
        chosen();
    }

    void zoomed(const tv::ZoomInput& zoom) {
        if (!placer_ || placer_->mode() != PhotoPlacer::Mode::Place) return;
        // The point comes in stage coordinates and frameBox() is in this step's own, so it is
        // converted before the test.
        if (!frameBox().contains(stageToLocal(zoom.stagePoint))) return;
        placer_->zoom(zoom.factor);
    }

    void arrived(const tv::FileInput& file) {
        // Turns to the photo side before the file is opened, so the result, good or bad, is met
        // there. If that side is already up it is left alone.
        if (!photoShown_) showSource(true);
        pictures().open(file.bytes, tv::Owner(weak_from_this()),
                        [this](std::optional<tv::OpenedPicture> opened) {
                            if (!opened) {
                                warn(kUnusable);  // what was chosen before stays
                                return;
                            }
                            // Only once the new picture has opened is the old one closed.
                            // Assigning over placer_ without this would leave the old decoded
                            // photo open, as PhotoPlacer does not close it.
                            dropPlacer();
                            placer_ = std::make_shared<PhotoPlacer>(
                                root_.runtime.input(), root_.runtime.scheduler(), *opened);
                            // The placer goes on counting in 620 x 300 units; only its drawing is
                            // smaller, and its stageToLocal() call allows for the scale.
                            placer_->scaleX = placer_->scaleY = kFrameScale;
                            placer_->build();
                            showSource(true);
                        });
    }

    // The photo is made only now: the part the frame shows, at the frame's size in the device's
    // pixels, as a small picture to keep.
    void usePhoto() {
        // In frame units. The finished picture is just what the frame shows, so the box fits it
        // without conversion.
        const auto subject = placer_->subject();
        if (!subject) {
            setPlacing(false);
            warn("Drag a box over what the picture is about.");
            return;
        }
        // The board is tried on a copy that has the new box but no picture yet, so a box that
        // leaves no room does not cost the draft the picture it had. With no words there is
        // nothing to lay out and the test is passed over.
        OwnSentence trial = draft_;
        trial.picture = OwnPicture{"", {}, *subject};
        if (!draft_.text.empty() && !layOutBoard(trial)) {
            warn("Make the box smaller: the word tiles need room beside it.");
            return;
        }
        const tv::Stage& stage = root_.runtime.stage();
        // The larger of the two window scales, held between 1 and 2. A window 1.5 times the design
        // width and 1.2 times its height gives 1.5, a picture of 930 x 450; at 3 times it stops at
        // 1240 x 600.
        const double ratio = std::clamp(std::max(stage.windowWidth() / tv::Stage::kDesignWidth,
                                                 stage.windowHeight() / tv::Stage::kDesignHeight),
                                        1.0, kLargestPixelRatio);
        const Rect box = *subject;
        pictures().finish(placer_->picture(), placer_->crop(),
                          int(std::lround(kPictureFrame.width * ratio)),
                          int(std::lround(kPictureFrame.height * ratio)),
                          tv::Owner(weak_from_this()), [this, box](std::optional<tv::Bytes> made) {
                              // On failure placer_ is still there, with its place and box, so the
                              // grown-up can try again.
                              if (!made) {
                                  warn(kUnusable);
                                  return;
                              }
                              // The draft gets its photo first, then the placer goes, then the
                              // view is rebuilt: showSource() would bring the placing controls
                              // back if placer_ were still set.
                              draft_.picture = OwnPicture{"", storedOf(*made), box};
                              dropPlacer();
                              showSource(true);
                              warn("");
                          });
    }

    // Does nothing without a placer. The picture is closed while placer_ can still name it, and
    // reset() comes last because placer_ keeps the object alive while its parent lets go of it.
    void dropPlacer() {
        if (!placer_) return;
        pictures().close(placer_->picture());
        if (auto* parent = placer_->parent()) parent->removeChild(placer_.get());
        placer_.reset();
    }

    tv::PictureImport* service_;
    PictureShelf shelf_;
    // Counted from 0; the line under the grid adds 1.
    std::size_t page_ = 0;
    bool photoShown_ = false;
    // Set from a photo's opening until it is used, replaced or given up; the step must close its
    // picture before letting go of it.
    std::shared_ptr<PhotoPlacer> placer_;
    tv::FileListenerId files_ = 0;
    tv::ZoomListenerId zooms_ = 0;
};

}  // namespace

// The step comes back unbuilt, because build() calls weak_from_this() and that needs a shared_ptr
// to hold the step already. It writes its choice into draft, which must outlive it.
std::shared_ptr<StepView> makePictureStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<PictureStep>("ownPictureStep", root, draft, area);
}

}  // namespace tavora
