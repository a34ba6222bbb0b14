#pragma once
// The library clips of the account screens: buttons, the tick box, panels, the message popup
// and the busy indicator, drawn from shapes and text so they need no image files.
#include <memory>
#include <string>

#include "platform/core/Clip.h"
#include "platform/core/TextBox.h"

namespace tv {
class AssetLibrary;
}

namespace tavora {

namespace palette {
inline constexpr std::uint32_t kInk = 0x2B3A67;
inline constexpr std::uint32_t kSky = 0xCDEBFF;
inline constexpr std::uint32_t kGrass = 0xBDE59A;
inline constexpr std::uint32_t kCard = 0xFFFFFF;
inline constexpr std::uint32_t kOrange = 0xFF8A3D;
inline constexpr std::uint32_t kBlue = 0x4AA3DF;
inline constexpr std::uint32_t kGrey = 0x8A94B0;
inline constexpr std::uint32_t kLink = 0x2B6CB0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
}  // namespace palette

// A full-stage backdrop: sky, grass and a white card at `card`.
void addBackdrop(tv::Container& parent, tv::Rect card);
// A rounded button with a centred caption; clicks are attached by the screen.
std::shared_ptr<tv::Clip> makeCaptionButton(const std::string& name, const std::string& caption, tv::Size size,
                                            std::uint32_t fill, double fontSize = 26);
// An editable box as the panels hold them: black border, white background.
std::shared_ptr<tv::TextBox> makeInputBox(const std::string& name, tv::Rect box, double fontSize);

// Registers every account library clip under its class name.
void registerAccountClips(tv::AssetLibrary& assets);

}  // namespace tavora
