/*
 * Builds the display trees of the loading screen, the home screen, the two score texts, the intro
 * and the quit dialog, laid out by hand for a stage of 1024 by 768. The functions keep no state:
 * they return a new tree, and other code reaches its parts by the names given here, so those names
 * must match the lookups. The intro and the dialog are made through factories in the asset
 * library. The home screen takes panels only from classes already registered, so registration has
 * to come before it is built.
 */
#include "app/Screens.h"

#include <algorithm>
#include <cmath>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

const tv::Color kInk = tv::Color::rgb(0x2B3A67);

// Centres on the 1024 wide stage by the object's current width, so the size must be settled first:
// a width of 400 gives x = 312. Returning the same pointer lets it wrap an addChild call.
template <class T>
T* centredAt(T* object, double y) {
    object->x = (1024 - object->width()) / 2;
    object->y = y;
    return object;
}

// Hidden boxes serve as named places to put text; they take part in the tree, so a lookup by name
// finds them.
std::shared_ptr<tv::TextBox> hiddenBox(const std::string& name) {
    auto box = std::make_shared<tv::TextBox>(name, tv::Size{200, 30});
    box->visible = false;
    return box;
}

// An unregistered class, or one that makes nothing, leaves the screen without that item, so a
// later lookup of the name can come back null.
void addIfRegistered(AppRoot& root, tv::Container& screen, const std::string& className,
                     const std::string& name) {
    if (!root.runtime.assets().hasClass(className)) return;
    if (auto made = root.runtime.assets().make(className)) {
        made->name = name;
        screen.addChild(made);
    }
}

}  // namespace

std::shared_ptr<tv::Container> makeLoadingScreen(AppRoot& root) {
    auto& assets = root.runtime.assets();
    auto screen = std::make_shared<tv::Container>("loadingScreen");
    screen->addChild(assets.bitmap("bg_loading"));
    centredAt(screen->addChild(assets.bitmap("logo")), 200);
    // The cast is valid because the child just added is a bitmap; its size is needed to place the
    // fill.
    auto* barBack =
        static_cast<tv::Bitmap*>(centredAt(screen->addChild(assets.bitmap("loader_bar_bg")), 520));
    auto bar = assets.bitmap("loader_bar_fill", "bar_mc");
    // Centres the fill inside its background at full size: a 580 wide fill on a 600 wide
    // background at x = 212 starts at x = 222.
    bar->x = barBack->x + (barBack->size.w - bar->size.w) / 2;
    bar->y = barBack->y + (barBack->size.h - bar->size.h) / 2;
    // Starts empty, in step with the "0%" label; scaleX 1 is the full bar.
    bar->scaleX = 0;
    screen->addChild(bar);
    screen->addChild(makeLabel("loader_txt", "0%", {412, 580, 200, 44}, 30, kInk));
    // Receivers of the device identifier and of the fifteen system properties; never shown.
    for (const char* name :
         {"ttt", "os_name_txt", "os_version_txt", "os_build_txt", "os_sdk_version_txt",
          "os_sdk_desc_txt", "product_model_txt", "product_brand_txt", "product_name_txt",
          "product_version_txt", "product_board_txt", "product_cpu_txt", "product_manu_txt",
          "opengles_version_txt", "lcd_txt", "dalvik_txt"})
        screen->addChild(hiddenBox(name));
    return screen;
}

// Children are added from back to front: the backdrop first and the panels last, so an open panel
// lies over the buttons.
std::shared_ptr<tv::Container> makeHomeScreen(AppRoot& root) {
    auto& assets = root.runtime.assets();
    auto home = std::make_shared<tv::Container>("homeScreen");
    home->addChild(assets.bitmap("bg_home"));
    centredAt(home->addChild(assets.bitmap("logo")), 60);
    centredAt(home->addChild(makeButton(assets, "btn_play", "playBtn", 0, 0)), 330);
    home->addChild(makeButton(assets, "btn_settings", "SettingsBtn", 40, 640));
    home->addChild(makeButton(assets, "btn_info", "infoBtn", 170, 640));
    // Bottom right, clear of the sun in the corner of the backdrop.
    auto signout = makeButton(assets, "btn_signout", "signout", 0, 640);
    // The button is made at x = 0 first because its width decides the place: a width of 120 gives
    // x = 864, leaving 40 to the right edge.
    signout->x = 1024 - 40 - signout->size.w;
    home->addChild(signout);
    // Panels from their own subsystems, hidden by the home screen entry.
    addIfRegistered(root, *home, "InfoBoard", "info_board");
    addIfRegistered(root, *home, "SettingsPanel", "settingsMc");
    addIfRegistered(root, *home, "MainTraining", "mainTrainingMc");
    return home;
}

tv::DisplayPtr makeScoreLine(AppRoot&) {
    return makeLabel("perCategaryScoreTxt", "", {832, 250, 170, 50}, 34, kInk,
                     tv::TextAlign::Center, true);
}

// The play time is counted for the reports; a child has enough with the question's own clock.
tv::DisplayPtr makePlayTimeText(AppRoot&) {
    auto text = makeLabel("timer_txt", "", {832, 310, 170, 40}, 24, tv::Color::rgb(0x5B6A97));
    // Hidden but still present, so code that looks up timer_txt has an item to write to.
    text->visible = false;
    return text;
}

namespace {

// The intro: the sun comes up, the title drops in with a bounce and the owl waves hello while
// the narration greets the child.
tv::DisplayPtr makeIntro(AppRoot* root, tv::AssetLibrary& assets) {
    // One pose is computed for each of the 109 positions, from the position number alone, so no
    // pose depends on the one before.
    auto intro = std::make_shared<tv::Clip>("Tavora_Intro", 109);
    intro->addChild(assets.bitmap("bg_intro"));
    tv::Bitmap* sun = static_cast<tv::Bitmap*>(intro->addChild(assets.bitmap("intro_sun")));
    tv::Bitmap* title = static_cast<tv::Bitmap*>(intro->addChild(assets.bitmap("intro_title")));
    tv::Bitmap* owl = static_cast<tv::Bitmap*>(intro->addChild(assets.bitmap("intro_mascot")));
    // Fast at first, slow at the end, with 0 and 1 unchanged: t = 0.5 gives 0.75.
    auto easeOut = [](double t) { return 1 - (1 - t) * (1 - t); };
    // Captures by value because the scripts run after this function has returned. The sprite
    // pointers are plain ones; the clip owns the sprites as its children.
    auto animate = [=](int f) {
        // Reaches 1 at position 40 and holds. At position 20 it is 0.75, so the sun is at y =
        // 112.5.
        double rise = easeOut(std::min(1.0, f / 40.0));
        sun->x = 740;
        sun->y = 300 - rise * 250;
        sun->alpha = rise;
        // Stays 0 up to position 20 and 1 from position 44, so the title waits above the stage and
        // then rests.
        double drop = std::clamp((f - 20) / 24.0, 0.0, 1.0);
        title->x = (1024 - title->size.w) / 2;
        // Travels from y = -200 to 90. The sine term lifts the title by up to 20 halfway and fades
        // to zero at both ends, so the resting place is unaffected.
        title->y = -200 + easeOut(drop) * 290 - 20 * std::sin(drop * M_PI);
        owl->x = (1024 - owl->size.w) / 2;
        // The absolute value makes hops of 14 positions: y is 368 at position 7 and back at 390 at
        // position 14.
        owl->y = 390 - 22 * std::abs(std::sin(f * M_PI / 14.0));
        owl->alpha = std::min(1.0, f / 10.0);
        // One full tilt to both sides takes 14 positions, the length of one hop.
        owl->rotation = 4 * std::sin(f * M_PI / 7.0);
    };
    for (int f = 1; f <= 109; ++f) intro->setScript(f, [animate, f] { animate(f); });
    // Positions 7 and 109 get scripts of their own, which call animate themselves so that the pose
    // is still set there.
    intro->setScript(7, [animate, root] {
        animate(7);
        // Keeping the channel in Snd lets the root stop the narration later.
        if (root) root->playOn(root->Snd, "intro");
    });
    intro->setScript(109, [animate, root] {
        animate(109);
        // The last position hands control back to the root, which moves on by label.
        if (root) root->gotoAndStop("introcomplete");
    });
    intro->play();
    return intro;
}

// The quit confirmation: a question with a yes and a no button over a soft shade.
tv::DisplayPtr makeQuitConfirmation(tv::AssetLibrary& assets) {
    auto dialog = std::make_shared<tv::Container>("QuitConfirmation");
    dialog->addChild(makeShade(0.45));
    auto panel = assets.bitmap("panel_quit");
    panel->x = (1024 - panel->size.w) / 2;
    panel->y = (768 - panel->size.h) / 2;
    dialog->addChild(panel);
    // The title sits in the panel's header band, clear of its icon on the left.
    dialog->addChild(makeLabel("title", "Quit Tavora",
                               {panel->x + 90, panel->y + 8, panel->size.w - 180, 56}, 32,
                               tv::Color::rgb(0xFFFFFF), tv::TextAlign::Center, true));
    dialog->addChild(makeLabel("question", "Do you want to stop playing?",
                               {panel->x + 40, panel->y + 104, panel->size.w - 80, 60}, 30, kInk,
                               tv::TextAlign::Center, true));
    // The clicks are connected in AppRoot::showConfirmation, which finds the buttons by these two
    // names.
    auto yes = makeButton(assets, "btn_yes", "btnYes", 0, 0);
    auto no = makeButton(assets, "btn_no", "btnNo", 0, 0);
    // Puts the buttons 40 above the panel's lower edge: a panel 320 high at y = 224 with buttons
    // 80 high gives y = 424.
    double y = panel->y + panel->size.h - 40 - yes->size.h;
    // The buttons stand 30 to either side of the panel's middle, so the gap stays 60 whatever
    // their widths.
    yes->x = panel->x + panel->size.w / 2 - 30 - yes->size.w;
    yes->y = y;
    no->x = panel->x + panel->size.w / 2 + 30;
    no->y = y;
    dialog->addChild(yes);
    dialog->addChild(no);
    return dialog;
}

}  // namespace

// The factories keep the root pointer and a reference to the library, so both must outlive any
// later make call.
void registerShellAssets(AppRoot* root, tv::AssetLibrary& assets) {
    assets.registerClass("Tavora_Intro", [root, &assets] { return makeIntro(root, assets); });
    assets.registerClass("QuitConfirmation", [&assets] { return makeQuitConfirmation(assets); });
    for (const char* sound :
         {"intro", "Velcro", "WrongANS_Audio", "Clock", "TmOver", "BoyWin", "Claps"})
        assets.registerSound(sound);
    // Numbers run from 1 and carry no leading zeros: SntS1 to SntS33.
    for (int n = 1; n <= 33; ++n) assets.registerSound("SntS" + std::to_string(n));
    for (int n = 1; n <= 15; ++n) assets.registerSound("Ani_s" + std::to_string(n));
}

}  // namespace tavora
