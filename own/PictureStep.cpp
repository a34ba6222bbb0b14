// The editor's picture step: one of the game's own pictures from a grid (the scenes and the single
// subjects, each with its box of what it is about), or a photo.
#include <algorithm>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnSentence.h"
#include "own/PictureLibrary.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr int kColumns = 5, kRows = 3;
constexpr std::size_t kPerPage = kColumns * kRows;
constexpr tv::Size kCard{150, 73};  // the pictures' own shape, 620 x 300, and a finger's height
constexpr double kGapX = 22, kGapY = 14;

class PictureStep : public StepView {
  public:
    using StepView::StepView;

    void build() override {
        // The page that holds the chosen picture comes first.
        const auto& pictures = pictureLibrary();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].image == draft_.picture.libraryId) page_ = i / kPerPage;
        addChild(text("ownPictureLabel", "Choose the picture your child will see.",
                      {area_.x, area_.y, area_.w, 42}, 26, look::kInk, tv::TextAlign::Left, true));
        showGrid();
    }

    std::optional<std::string> problem() const override {
        if (draft_.picture.libraryId.empty() && draft_.picture.photo.empty())
            return "Choose a picture first.";
        return std::nullopt;
    }

  private:
    std::size_t pages() const { return (pictureLibrary().size() + kPerPage - 1) / kPerPage; }

    void showGrid() {
        if (auto* old = getChildByName("ownPictureGrid")) removeChild(old);
        auto grid = std::make_shared<tv::Container>("ownPictureGrid");
        const auto& assets = root_.runtime.assets();
        const auto& pictures = pictureLibrary();
        const double gridWidth = kColumns * kCard.w + (kColumns - 1) * kGapX;
        const double left = area_.x + (area_.w - gridWidth) / 2, top = area_.y + 48;
        const std::size_t first = page_ * kPerPage;
        for (std::size_t i = first; i < std::min(pictures.size(), first + kPerPage); ++i) {
            const std::size_t at = i - first;
            const tv::Rect box{left + (at % kColumns) * (kCard.w + kGapX),
                               top + (at / kColumns) * (kCard.h + kGapY), kCard.w, kCard.h};
            auto card =
                pictureCard(assets, "ownPicture_" + pictures[i].image, pictures[i].image, box);
            const LibraryPicture* p = &pictures[i];
            setClick(*card, [this, p] { choose(*p); });
            grid->addChild(card);
            if (pictures[i].image == draft_.picture.libraryId)
                grid->addChild(chosenOutline("ownPictureChosen", box));
        }
        const double lineY = top + kRows * (kCard.h + kGapY) + 2;
        grid->addChild(text("ownPicturePage",
                            "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages()),
                            centredLine(left + 90, lineY + 36, gridWidth - 180, ownlook::kBody),
                            ownlook::kBody, ownlook::kMuted, tv::TextAlign::Center));
        if (page_ > 0)
            addTurn(*grid, "ownPicturesBack", "btn_page_back", {left, lineY, 72, 72}, -1);
        if (page_ + 1 < pages())
            addTurn(*grid, "ownPicturesOn", "btn_page_on", {left + gridWidth - 72, lineY, 72, 72},
                    +1);
        addChild(grid);
    }

    void addTurn(tv::Container& grid, const std::string& name, const std::string& image,
                 tv::Rect box, int by) {
        grid.addChild(sizedButton(root_.runtime.assets(), image, name, box));
        setClick(*grid.getChildByName(name), [this, by] {
            page_ = static_cast<std::size_t>(static_cast<int>(page_) + by);
            showGrid();
        });
    }

    void choose(const LibraryPicture& p) {
        draft_.picture = OwnPicture{p.image, {}, p.subject};
        showGrid();
        chosen();
    }

    std::size_t page_ = 0;
};

}  // namespace

std::shared_ptr<StepView> makePictureStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<PictureStep>("ownPictureStep", root, draft, area);
}

}  // namespace tavora
