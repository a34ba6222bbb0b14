#include "account/AccountArt.h"

#include <cmath>

#include "app/Widgets.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/Stage.h"

namespace tavora {

namespace {

using tv::Color;
constexpr double kStageW = tv::Stage::kDesignWidth;
constexpr double kStageH = tv::Stage::kDesignHeight;

std::shared_ptr<tv::RectShape> rect(const std::string& name, tv::Rect r, std::uint32_t fill, double radius = 0) {
    auto shape = std::make_shared<tv::RectShape>(name, tv::Size{r.w, r.h}, Color::rgb(fill), radius);
    shape->x = r.x;
    shape->y = r.y;
    return shape;
}

std::shared_ptr<tv::TextBox> text(const std::string& name, const std::string& content, tv::Rect box, double size,
                                  std::uint32_t colour = palette::kInk, bool bold = false,
                                  tv::TextAlign align = tv::TextAlign::Center) {
    return makeLabel(name, content, box, size, Color::rgb(colour), align, bold);
}

// A panel over the whole stage: a shade that keeps taps from the screen below, and a card.
std::shared_ptr<tv::Clip> makePanel(const std::string& className, tv::Rect card) {
    auto panel = std::make_shared<tv::Clip>(className, 1);
    panel->addChild(makeShade(0.45));
    panel->addChild(rect("card", card, palette::kCard, 24));
    return panel;
}

std::shared_ptr<tv::Clip> makeLinkButton(const std::string& name, const std::string& caption, tv::Size size) {
    auto button = std::make_shared<tv::Clip>(name, 1);
    button->addChild(rect("face", {0, 0, size.w, size.h}, palette::kCard, 8));
    auto label = text("caption", caption, {0, (size.h - 26) / 2, size.w, 28}, 20, palette::kLink);
    label->format.underline = true;
    button->addChild(label);
    return button;
}

std::shared_ptr<tv::Clip> makeTitle() {
    auto title = std::make_shared<tv::Clip>("title_mc", 1);
    addBackdrop(*title, {262, 140, 500, 530});
    title->addChild(text("name", "Tavora", {0, 36, kStageW, 84}, 64, palette::kInk, true));
    title->addChild(text("subtitle", "Sign in to play", {262, 160, 500, 40}, 28, palette::kInk, true));
    return title;
}

// Frame 1 unticked, frame 2 ticked.
std::shared_ptr<tv::Clip> makeTickBox() {
    auto box = std::make_shared<tv::Clip>("keepme_tick_mc", 2);
    box->addChild(rect("edge", {0, 0, 34, 34}, palette::kInk, 6));
    box->addChild(rect("inside", {3, 3, 28, 28}, palette::kWhite, 4));
    auto tick = rect("tick", {8, 8, 18, 18}, 0x3FAE6B, 3);
    tick->visible = false;
    box->addChild(tick);
    box->addChild(text("caption", "Keep me signed in", {46, 3, 300, 30}, 20, palette::kInk, false, tv::TextAlign::Left));
    tv::RectShape* mark = tick.get();
    box->setScript(1, [mark] { mark->visible = false; });
    box->setScript(2, [mark] { mark->visible = true; });
    return box;
}

std::shared_ptr<tv::Clip> makePopup() {
    tv::Rect card{312, 254, 400, 260};
    auto popup = makePanel("popup_mc", card);
    popup->addChild(text("lblMsg", "", {card.x + 24, card.y + 30, card.w - 48, 140}, 24));
    auto close = makeCaptionButton("popup_close", "OK", {140, 54}, palette::kOrange);
    close->x = card.x + (card.w - 140) / 2;
    close->y = card.bottom() - 80;
    popup->addChild(close);
    return popup;
}

// A ring of dots turning at the middle of the stage. It lets taps through: the screen below stays usable.
std::shared_ptr<tv::Clip> makeBusyIndicator() {
    constexpr int kDots = 8, kFramesPerDot = 2;
    auto busy = std::make_shared<tv::Clip>("Preloader", kDots * kFramesPerDot);
    busy->addChild(rect("card", {kStageW / 2 - 50, kStageH / 2 - 50, 100, 100}, palette::kCard, 20));
    std::vector<tv::RectShape*> dots;
    for (int i = 0; i < kDots; ++i) {
        double angle = i * 2 * M_PI / kDots;
        auto dot = rect("dot", {kStageW / 2 + 28 * std::sin(angle) - 7, kStageH / 2 - 28 * std::cos(angle) - 7, 14, 14},
                        palette::kBlue, 7);
        dots.push_back(dot.get());
        busy->addChild(dot);
    }
    for (int f = 1; f <= kDots * kFramesPerDot; ++f) {
        int lead = (f - 1) / kFramesPerDot;
        busy->setScript(f, [dots, lead] {
            for (int i = 0; i < kDots; ++i) dots[i]->alpha = 0.25 + 0.75 * (((lead - i + kDots) % kDots) == 0);
        });
    }
    busy->looping = true;
    busy->play();
    return busy;
}

std::shared_ptr<tv::Clip> makeForgotPanel() {
    tv::Rect card{262, 190, 500, 380};
    auto panel = makePanel("forgotscreen_mc", card);
    panel->addChild(text("heading", "Forgot your password?", {card.x, card.y + 28, card.w, 40}, 30, palette::kInk, true));
    panel->addChild(text("hint", "Type your user name and we will help you get back in.",
                         {card.x + 40, card.y + 84, card.w - 80, 60}, 20));
    panel->addChild(makeInputBox("Forgot_uname", {card.x + 50, card.y + 160, card.w - 100, 44}, 22));
    auto submit = makeCaptionButton("forgotsubmit", "Send", {190, 56}, palette::kOrange);
    submit->x = card.x + 50;
    submit->y = card.y + 260;
    panel->addChild(submit);
    auto close = makeCaptionButton("forgotclose", "Close", {190, 56}, palette::kGrey);
    close->x = card.right() - 50 - 190;
    close->y = card.y + 260;
    panel->addChild(close);
    return panel;
}

std::shared_ptr<tv::Clip> makeWhySignUpPanel() {
    tv::Rect card{212, 150, 600, 460};
    auto panel = makePanel("whysignupscreen_mc", card);
    panel->addChild(text("heading", "Why sign up?", {card.x, card.y + 30, card.w, 44}, 32, palette::kInk, true));
    panel->addChild(text("why",
                         "With an account, your child's rounds and scores are kept together, so you can see "
                         "how their reading grows. Signing up is free, and an e-mail address is only "
                         "needed if you want help with a forgotten password.",
                         {card.x + 40, card.y + 100, card.w - 80, 220}, 22));
    auto close = makeCaptionButton("whysignup_close", "OK", {160, 56}, palette::kOrange);
    close->x = card.x + (card.w - 160) / 2;
    close->y = card.bottom() - 90;
    panel->addChild(close);
    return panel;
}

std::shared_ptr<tv::Clip> makeSignOutDialog() {
    tv::Rect card{262, 244, 500, 280};
    auto dialog = makePanel("signout_mc", card);
    dialog->addChild(text("signout_txt", "", {card.x + 30, card.y + 40, card.w - 60, 110}, 26));
    auto yes = makeCaptionButton("btnYes", "Yes", {170, 56}, palette::kOrange);
    yes->x = card.x + 60;
    yes->y = card.bottom() - 90;
    dialog->addChild(yes);
    auto no = makeCaptionButton("btnNo", "No", {170, 56}, palette::kBlue);
    no->x = card.right() - 60 - 170;
    no->y = card.bottom() - 90;
    dialog->addChild(no);
    return dialog;
}

}  // namespace

void addBackdrop(tv::Container& parent, tv::Rect card) {
    parent.addChild(rect("sky", {0, 0, kStageW, kStageH}, palette::kSky));
    parent.addChild(rect("grass", {0, kStageH - 120, kStageW, 120}, palette::kGrass));
    parent.addChild(rect("shadow", {card.x + 6, card.y + 8, card.w, card.h}, 0x9CC8E8, 24));
    parent.addChild(rect("card", card, palette::kCard, 24));
}

std::shared_ptr<tv::Clip> makeCaptionButton(const std::string& name, const std::string& caption, tv::Size size,
                                            std::uint32_t fill, double fontSize) {
    auto button = std::make_shared<tv::Clip>(name, 1);
    button->addChild(rect("edge", {0, 4, size.w, size.h - 4}, 0x000000, 16));
    button->children().back()->alpha = 0.18;
    button->addChild(rect("face", {0, 0, size.w, size.h - 4}, fill, 16));
    button->addChild(text("caption", caption, {0, (size.h - 4 - fontSize * 1.3) / 2, size.w, fontSize * 1.3},
                          fontSize, palette::kWhite, true));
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
    input->editable = true;
    return input;
}

void registerAccountClips(tv::AssetLibrary& assets) {
    assets.registerClass("title_mc", [] { return makeTitle(); });
    assets.registerClass("forgotpass_mc", [] { return makeLinkButton("forgotpass_mc", "Forgot password?", {200, 36}); });
    assets.registerClass("support_mc", [] { return makeLinkButton("support_mc", "Write to support", {200, 36}); });
    assets.registerClass("whysignup_mc", [] { return makeLinkButton("whysignup_mc", "Why sign up?", {200, 36}); });
    assets.registerClass("keepme_tick_mc", [] { return makeTickBox(); });
    assets.registerClass("mc_Submit", [] { return makeCaptionButton("mc_Submit", "Sign in", {190, 56}, palette::kOrange); });
    assets.registerClass("mc_Register", [] { return makeCaptionButton("mc_Register", "Register", {190, 56}, palette::kBlue); });
    assets.registerClass("mc_Submit_new", [] { return makeCaptionButton("mc_Submit_new", "Sign up", {190, 56}, palette::kOrange); });
    assets.registerClass("mc_Close", [] { return makeCaptionButton("mc_Close", "Back", {150, 52}, palette::kGrey, 24); });
    assets.registerClass("popup_mc", [] { return makePopup(); });
    assets.registerClass("Preloader", [] { return makeBusyIndicator(); });
    assets.registerClass("forgotscreen_mc", [] { return makeForgotPanel(); });
    assets.registerClass("whysignupscreen_mc", [] { return makeWhySignUpPanel(); });
    assets.registerClass("signout_mc", [] { return makeSignOutDialog(); });
}

}  // namespace tavora
