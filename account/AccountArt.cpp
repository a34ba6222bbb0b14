/*
 * Builds the clips of the account screens from images, drawn shapes and text, and registers a
 * builder for each under a class name. Small helpers place single shapes, labels and images, and
 * the builders stack them so that later children lie over earlier ones. Child names such as
 * "forgotsubmit" or "Forgot_uname" are a contract with the screens, which find the parts by name;
 * no click is attached here, so renaming a child silently disconnects it from its handler.
 */
#include "account/AccountArt.h"

#include <algorithm>

#include "app/Widgets.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/Stage.h"

namespace tavora {

namespace {

using tv::Color;
constexpr double kStageW = tv::Stage::kDesignWidth;
constexpr double kStageH = tv::Stage::kDesignHeight;
constexpr double kLineHeight = 1.5;

// The position goes on the shape itself, so r.x and r.y are measured in whichever container the
// shape is added to. Radius 0 gives square corners.
std::shared_ptr<tv::RectShape> rect(const std::string& name, tv::Rect r, std::uint32_t fill,
                                    double radius = 0) {
    auto shape =
        std::make_shared<tv::RectShape>(name, tv::Size{r.w, r.h}, Color::rgb(fill), radius);
    shape->x = r.x;
    shape->y = r.y;
    return shape;
}

// The height asked for is a minimum: at size 22 a box needs 22 * 1.5 = 33, so one of 30 grows to
// 33 while one of 40 stays as it is. The top edge keeps its place, so callers must leave room
// below for the growth.
std::shared_ptr<tv::TextBox> text(const std::string& name, const std::string& content, tv::Rect box,
                                  double size, std::uint32_t colour = palette::kInk,
                                  bool bold = false, tv::TextAlign align = tv::TextAlign::Center) {
    box.h = std::max(box.h, size * kLineHeight);  // room for descenders
    return makeLabel(name, content, box, size, Color::rgb(colour), align, bold);
}

// A clip that takes taps over the whole of `size`, even where its art is transparent.
std::shared_ptr<tv::Clip> tappableClip(const std::string& name, int frames, tv::Size size) {
    auto clip = std::make_shared<tv::Clip>(name, frames);
    auto hit = rect("hit", {0, 0, size.w, size.h}, palette::kCard);
    // Alpha 0 keeps the shape in the clip without drawing it. As the first child it lies beneath
    // the art added later, and it gives the clip its full design size even where an image is
    // smaller.
    hit->alpha = 0;
    clip->addChild(hit);
    return clip;
}

// Over the whole stage: a shade that keeps taps from the screen below.
std::shared_ptr<tv::Clip> makeOverlay(const std::string& className) {
    auto overlay = std::make_shared<tv::Clip>(className, 1);
    // The shade must go in first, so that the panel and its buttons, added by the callers, lie
    // above it.
    overlay->addChild(makeShade(0.45));
    return overlay;
}

// A drawn panel in the style of the generated ones: a header band with a title, a white card.
void addDrawnPanel(tv::Container& overlay, tv::Rect panel, const std::string& title) {
    // The order matters: the card is the ground, the header covers its top 68 units, and the title
    // comes last to stay readable on the header.
    overlay.addChild(rect("panel", panel, palette::kCard, 24));
    overlay.addChild(rect("header", {panel.x, panel.y, panel.w, 68}, palette::kHeader, 24));
    // Squares off the header's rounded lower corners. It runs from 40 to 68 below the panel's top,
    // taking in the whole 24 unit radius at the bottom, while the upper corners stay round.
    overlay.addChild(rect("headerEdge", {panel.x, panel.y + 40, panel.w, 28}, palette::kHeader));
    overlay.addChild(
        text("title", title, {panel.x, panel.y + 16, panel.w, 40}, 28, palette::kWhite, true));
}

std::shared_ptr<tv::Clip> makeTitle(const tv::AssetLibrary& assets) {
    auto title = std::make_shared<tv::Clip>("title_mc", 1);
    addFormBackdrop(*title, assets);
    title->addChild(text("heading", "Sign in to play",
                         {kFormCard.x, kFormCard.y + 18, kFormCard.w, 40}, 30, palette::kInk,
                         true));
    return title;
}

// Frame 1 unticked, frame 2 ticked.
std::shared_ptr<tv::Clip> makeTickBox(const tv::AssetLibrary& assets) {
    // The caption starts at 10 and grows to 33 high, so it ends at 43, inside the 48 of the tap
    // area. Text growing past that would enlarge the clip and change how it scales when loaded.
    auto box = tappableClip("keepme_tick_mc", 2, {346, 48});
    auto off = image(assets, "check_off", {0, 0, 48, 48});
    auto on = image(assets, "check_on", {0, 0, 48, 48});
    // Matches frame 1, so the box looks unticked even before a frame script has run.
    on->visible = false;
    box->addChild(off);
    box->addChild(on);
    box->addChild(text("caption", "Keep me signed in", {60, 10, 286, 30}, 22, palette::kInk, false,
                       tv::TextAlign::Left));
    // The frame scripts use raw pointers, which stay valid because the bitmaps are children of the
    // same clip that holds the scripts. Neither child may be removed from the box.
    tv::Bitmap* unticked = off.get();
    tv::Bitmap* ticked = on.get();
    box->setScript(1, [unticked, ticked] { unticked->visible = true, ticked->visible = false; });
    box->setScript(2, [unticked, ticked] { unticked->visible = false, ticked->visible = true; });
    return box;
}

std::shared_ptr<tv::Clip> makePopup(const tv::AssetLibrary& assets) {
    // On a 1024 by 768 stage this is centred: (1024 - 560) / 2 = 232 and (768 - 320) / 2 = 224.
    // The children below are placed from the panel, so it can be moved by changing this line
    // alone.
    tv::Rect panel{232, 224, 560, 320};
    auto popup = makeOverlay("popup_mc");
    popup->addChild(image(assets, "panel_popup", panel));
    popup->addChild(text("title", "Tavora", {panel.x + 90, panel.y + 20, panel.w - 180, 36}, 26,
                         palette::kWhite, true, tv::TextAlign::Left));
    // Three wrapped lines fit between the header and the button.
    popup->addChild(text("lblMsg", "", {panel.x + 40, panel.y + 92, panel.w - 80, 124}, 22));
    // The message box ends at 224 + 92 + 124 = 440 and the button starts at 544 - 100 = 444, so
    // only 4 units separate them; a taller message box would run under the button.
    addImageButton(*popup, assets, "popup_close", "btn_ok",
                   {panel.x + (panel.w - 170) / 2, panel.bottom() - 100, 170, 80});
    return popup;
}

// The spinner turning about the middle of the stage in steps of 45 degrees. It takes no taps:
// the screen below stays usable while a request is out.
std::shared_ptr<tv::Clip> makeBusyIndicator(const tv::AssetLibrary& assets) {
    // Eight steps of 45 degrees make one full turn, and each step is held for three frames, giving
    // a loop of 24 frames.
    constexpr int kSteps = 8, kFramesPerStep = 3;
    auto busy = std::make_shared<tv::Clip>("Preloader", kSteps * kFramesPerStep);
    auto pivot = std::make_shared<tv::Container>("pivot");
    pivot->x = kStageW / 2;
    pivot->y = kStageH / 2;
    // The image reaches 48 units to each side of the pivot's origin, so turning the pivot spins it
    // in place instead of swinging it round a corner.
    pivot->addChild(image(assets, "busy_spinner", {-48, -48, 96, 96}));
    tv::Container* turning = pivot.get();
    busy->addChild(pivot);
    // The integer division holds the angle within a step: frames 1 to 3 give 0, frames 4 to 6 give
    // 45, and frames 22 to 24 give 315, after which the loop returns to 0.
    for (int f = 1; f <= kSteps * kFramesPerStep; ++f)
        busy->setScript(f, [turning, f] { turning->rotation = 45.0 * ((f - 1) / kFramesPerStep); });
    busy->looping = true;
    busy->play();
    return busy;
}

std::shared_ptr<tv::Clip> makeForgotPanel(const tv::AssetLibrary& assets) {
    tv::Rect panel{232, 184, 560, 400};
    auto overlay = makeOverlay("forgotscreen_mc");
    addDrawnPanel(*overlay, panel, "Forgot your password?");
    overlay->addChild(text("hint", "Type your user name and we will help you.",
                           {panel.x + 40, panel.y + 84, panel.w - 80, 70}, 22));
    // At size 20 the label grows from 28 to 30 high, so it ends at 190 below the panel's top,
    // exactly where the input box begins.
    overlay->addChild(text("lblName", "Username", {panel.x + 80, panel.y + 160, 400, 28}, 20,
                           palette::kInk, false, tv::TextAlign::Left));
    overlay->addChild(makeInputBox("Forgot_uname", {panel.x + 80, panel.y + 190, 400, 46}, 22));
    // The differing offsets line up two buttons of unequal height: the panel ends at 584, so the
    // middles are 474 + 42 = 516 here and 480 + 36 = 516 for the close button.
    addImageButton(*overlay, assets, "forgotsubmit", "btn_submit",
                   {panel.x + 60, panel.bottom() - 110, 220, 84});
    addImageButton(*overlay, assets, "forgotclose", "btn_close",
                   {panel.right() - 60 - 72, panel.bottom() - 104, 72, 72});
    return overlay;
}

std::shared_ptr<tv::Clip> makeWhySignUpPanel(const tv::AssetLibrary& assets) {
    tv::Rect panel{212, 160, 600, 440};
    auto overlay = makeOverlay("whysignupscreen_mc");
    addDrawnPanel(*overlay, panel, "Why sign up?");
    overlay->addChild(
        text("why",
             "With an account, your child's rounds and scores are kept together, so you can see "
             "how their reading grows. Signing up is free, and an e-mail address is only "
             "needed if you want help with a forgotten password.",
             {panel.x + 40, panel.y + 100, panel.w - 80, 200}, 22));
    addImageButton(*overlay, assets, "whysignup_close", "btn_ok",
                   {panel.x + (panel.w - 170) / 2, panel.bottom() - 110, 170, 80});
    return overlay;
}

std::shared_ptr<tv::Clip> makeSignOutDialog(const tv::AssetLibrary& assets) {
    tv::Rect panel{252, 224, 520, 320};
    auto dialog = makeOverlay("signout_mc");
    dialog->addChild(image(assets, "panel_signout", panel));
    dialog->addChild(text("title", "Sign out", {panel.x + 90, panel.y + 20, panel.w - 180, 36}, 26,
                          palette::kWhite, true, tv::TextAlign::Left));
    // A long user name wraps to a third line above the buttons.
    dialog->addChild(text("signout_txt", "", {panel.x + 30, panel.y + 94, panel.w - 60, 112}, 22));
    // Both buttons keep 50 units from their panel edge: this one spans 302 to 492 and the other
    // 532 to 722, which leaves 40 between them.
    addImageButton(*dialog, assets, "btnYes", "btn_yes",
                   {panel.x + 50, panel.bottom() - 110, 190, 84});
    addImageButton(*dialog, assets, "btnNo", "btn_no",
                   {panel.right() - 50 - 190, panel.bottom() - 110, 190, 84});
    return dialog;
}

}  // namespace

std::shared_ptr<tv::Bitmap> image(const tv::AssetLibrary& assets, const std::string& name,
                                  tv::Rect box) {
    auto bitmap = assets.bitmap(name);
    bitmap->x = box.x;
    bitmap->y = box.y;
    // Each axis is scaled by itself, so an image whose proportions differ from the box is
    // stretched to fill it. An axis of size 0 keeps its scale, which avoids a division by zero.
    if (bitmap->size.w > 0) bitmap->scaleX = box.w / bitmap->size.w;
    if (bitmap->size.h > 0) bitmap->scaleY = box.h / bitmap->size.h;
    return bitmap;
}

void addFormBackdrop(tv::Container& parent, const tv::AssetLibrary& assets) {
    parent.addChild(
        rect("sky", {0, 0, kStageW, kStageH}, 0xCDEBFF));  // under the art, and the extent
    parent.addChild(image(assets, "bg_login", {0, 0, kStageW, kStageH}));
    parent.addChild(image(assets, "logo", {382, 22, 260, 90}));
}

std::shared_ptr<tv::Clip> makeImageButton(const tv::AssetLibrary& assets, const std::string& name,
                                          const std::string& imageName, tv::Size size) {
    // The art is scaled to the same size as the tap area, so what is seen and what can be tapped
    // agree.
    auto button = tappableClip(name, 1, size);
    button->addChild(image(assets, imageName, {0, 0, size.w, size.h}));
    return button;
}

void addImageButton(tv::Container& parent, const tv::AssetLibrary& assets, const std::string& name,
                    const std::string& imageName, tv::Rect box) {
    auto button = makeImageButton(assets, name, imageName, {box.w, box.h});
    button->x = box.x;
    button->y = box.y;
    parent.addChild(button);
}

std::shared_ptr<tv::Clip> makeLinkButton(const std::string& name, const std::string& caption,
                                         tv::Size size) {
    auto button = tappableClip(name, 1, size);
    // The label is centred by a height of 28 but grows to 33: in a button 56 high it runs from 14
    // to 47, still inside the tap area.
    auto label = text("caption", caption, {0, (size.h - 28) / 2, size.w, 30}, 22, palette::kLink);
    label->format.underline = true;
    button->addChild(label);
    return button;
}

std::shared_ptr<tv::TextBox> makeInputBox(const std::string& name, tv::Rect box, double fontSize) {
    auto input = std::make_shared<tv::TextBox>(name, tv::Size{box.w, box.h});
    input->x = box.x;
    input->y = box.y;
    input->format.font = "Arial";
    input->format.size = fontSize;
    input->format.color = Color::rgb(palette::kBlack);
    input->background = Color::rgb(palette::kWhite);
    input->border = true;
    // This is what lets the user type here; labels made by the text helper do not set it.
    input->editable = true;
    return input;
}

void registerAccountClips(tv::AssetLibrary& assets) {
    // The builders registered below keep this pointer and use it when a clip is made, so the
    // library must stay at the same address for as long as it can make these clips.
    const tv::AssetLibrary* a = &assets;
    // Returns a builder, not a button, so each call of it makes a new clip. The names are kept as
    // plain pointers, which is fine for the string literals passed here but would not be for text
    // that goes away.
    auto button = [a](const char* className, const char* imageName, tv::Size size) {
        return [a, className, imageName, size] {
            return makeImageButton(*a, className, imageName, size);
        };
    };
    assets.registerClass("title_mc", [a] { return makeTitle(*a); });
    assets.registerClass("forgotpass_mc", button("forgotpass_mc", "btn_forgot", {280, 56}));
    assets.registerClass("support_mc", [] {
        return makeLinkButton("support_mc", "Write to support", {280, 56});
    });
    assets.registerClass("whysignup_mc", [] {
        return makeLinkButton("whysignup_mc", "Why sign up?", {240, 56});
    });
    assets.registerClass("keepme_tick_mc", [a] { return makeTickBox(*a); });
    assets.registerClass("mc_Submit", button("mc_Submit", "btn_login", {240, 84}));
    assets.registerClass("mc_Register", button("mc_Register", "btn_register", {240, 84}));
    assets.registerClass("mc_Submit_new", button("mc_Submit_new", "btn_register", {240, 84}));
    assets.registerClass("mc_Close", button("mc_Close", "btn_close", {72, 72}));
    assets.registerClass("popup_mc", [a] { return makePopup(*a); });
    assets.registerClass("Preloader", [a] { return makeBusyIndicator(*a); });
    assets.registerClass("forgotscreen_mc", [a] { return makeForgotPanel(*a); });
    assets.registerClass("whysignupscreen_mc", [a] { return makeWhySignUpPanel(*a); });
    assets.registerClass("signout_mc", [a] { return makeSignOutDialog(*a); });
}

}  // namespace tavora
