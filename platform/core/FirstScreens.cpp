#include "platform/core/FirstScreens.h"

namespace tv {

bool neededByTheFirstScreens(AssetKind kind, const std::string& name) {
    if (kind == AssetKind::Sound) return name == "intro";
    // The package is what the loading screen, the intro and the account screens show. The sum
    // gate, the home screen and all that follows them (the questions, the tutorial, the result,
    // the panels a grown-up opens from home, the family's own sentences and their pictures, the
    // web page overlay, the dark layer under a popup) are prepared when the game names them in a
    // window, or at their first use: the start holds only what its own screens show.
    for (const char* later : {"Qus",
                              "Ans",
                              "scene",
                              "ani",
                              "win_",
                              "lose_",
                              "stars_",
                              "bg_question",
                              "bg_result",
                              "bg_gate",
                              "bg_home",
                              "clock_",
                              "btn_speaker",
                              "btn_replay",
                              "btn_rate",
                              "btn_share",
                              "btn_play",
                              "btn_own",
                              "btn_settings",
                              "btn_info",
                              "btn_signout",
                              "btn_progress",
                              "btn_photo",
                              "btn_use_photo",
                              "btn_stop",
                              "btn_record",
                              "btn_listen",
                              "btn_again",
                              "btn_previous",
                              "btn_next",
                              "btn_add",
                              "btn_try",
                              "btn_delete",
                              "btn_change",
                              "btn_zoom",
                              "btn_page",
                              "mark_",
                              "hand_pointer",
                              "panel_settings",
                              "panel_own",
                              "panel_progress",
                              "panel_info",
                              "panel_gate",
                              "pic_",
                              "overlay_border",
                              "overlay_dim"})
        if (name.rfind(later, 0) == 0) return false;
    return true;
}

}  // namespace tv
