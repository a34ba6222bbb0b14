#pragma once
// The library clips of the account screens and the sum gate: buttons, the tick box, panels, the
// message popup and the busy indicator, from the generated art with drawn shapes and text.
#include <cstdint>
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
inline constexpr std::uint32_t kCard = 0xFFFFFF;
inline constexpr std::uint32_t kHeader = 0x4AA3DF;
inline constexpr std::uint32_t kLink = 0x2B6CB0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
}  // namespace palette

// The card of the login and registration backdrop `bg_login`, in stage units.
inline constexpr tv::Rect kFormCard{212, 150, 600, 520};

// The login and registration backdrop over the whole stage: sky, `bg_login` and the logo.
void addFormBackdrop(tv::Container& parent, const tv::AssetLibrary& assets);
// An image scaled to `size` at (x, y).
std::shared_ptr<tv::Bitmap> image(const tv::AssetLibrary& assets, const std::string& name,
                                  tv::Rect box);
// A button of one image at its design size. It takes taps over the whole of that size, even
// where the image is transparent; the screen attaches the click.
std::shared_ptr<tv::Clip> makeImageButton(const tv::AssetLibrary& assets, const std::string& name,
                                          const std::string& imageName, tv::Size size);
// makeImageButton at the position and size of `box`, added on top of `parent`.
void addImageButton(tv::Container& parent, const tv::AssetLibrary& assets, const std::string& name,
                    const std::string& imageName, tv::Rect box);
// An underlined text link.
std::shared_ptr<tv::Clip> makeLinkButton(const std::string& name, const std::string& caption,
                                         tv::Size size);
// An editable box as the panels hold them: black border, white background.
std::shared_ptr<tv::TextBox> makeInputBox(const std::string& name, tv::Rect box, double fontSize);

// Registers every account library clip under its class name.
void registerAccountClips(tv::AssetLibrary& assets);

}  // namespace tavora
