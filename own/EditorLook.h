#pragma once
// What the grown-ups' screens of the own sentences share: their panel, their buttons at a set
// size, a plain message line and a picture of a sentence drawn in a box.
#include <memory>
#include <string>

#include "platform/core/AssetLibrary.h"
#include "platform/core/TextBox.h"
#include "session/PanelParts.h"

namespace tavora {

struct OwnPicture;

namespace ownlook {
constexpr tv::Size kPanel{940, 700};
constexpr double kInset = 50;  // from the panel's edge to its rows
constexpr double kBody = 24;   // the size of the lines a grown-up reads
const tv::Color kProblem = tv::Color::rgb(0xC0392B);
const tv::Color kMuted = tv::Color::rgb(0x7A6E8A);
const tv::Color kChosen = tv::Color::rgb(0xFFD23F);
}  // namespace ownlook

// A button picture at a given size and place.
std::shared_ptr<tv::Bitmap> sizedButton(const tv::AssetLibrary& assets, const std::string& image,
                                        const std::string& name, tv::Rect box);
// The panel "panel_own" over a shade with its title and its close button `closeName`; returns
// the panel's top-left corner.
tv::Point addOwnPanel(tv::Container& into, const tv::AssetLibrary& assets, const std::string& title,
                      const std::string& closeName);
// A line of plain text that says what is wrong (empty until there is something to say).
std::shared_ptr<tv::TextBox> problemLine(const std::string& name, tv::Rect box);
// A frame with a picture scaled into `box`; an empty image leaves the frame empty.
std::shared_ptr<tv::Container> pictureCard(const tv::AssetLibrary& assets, const std::string& name,
                                           const std::string& image, tv::Rect box);
// A thin outline around a box, to show which card is chosen.
std::shared_ptr<tv::Container> chosenOutline(const std::string& name, tv::Rect box);

}  // namespace tavora
