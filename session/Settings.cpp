// The home screen's settings panel, info board and tutorial container: their library classes,
// and the home screen's buttons that open the panel and the board.
#include <memory>

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "session/AdditionSettings.h"
#include "session/InfoBoard.h"
#include "session/RoundHistory.h"
#include "session/RoundOrder.h"
#include "session/SettingsPanel.h"
#include "session/Training.h"

namespace tavora {

namespace {

void SettingsBtnClick(AppRoot& root) {
    if (auto* panel = root.itemAs<SettingsPanel>("settingsMc")) panel->open();
}

void InfoClick(AppRoot& root) { showInfoBoard(root); }

}  // namespace

void wireSettingsAndInfo(AppRoot& root, tv::Container& home) {
    loadAdditionSettings(root);
    if (root.ScoreDetails)
        root.sentenceSet =
            sentenceSetNamed(root.ScoreDetails->readText("sentenceSet").value_or(""));
    // The order drawn a moment ago on this entry may not have known of a "missed first" choice;
    // reordering it draws no new random numbers, so Play draws as it would for "Mixed up".
    if (root.rendomflag && root.missedFirstFlag) bringMissedToFront(root, missedLately(root));
    root.missedThisRound.clear();
    root.wrongDropsThisRound.clear();
    if (auto* panel = root.itemAs<SettingsPanel>("settingsMc")) panel->showSettingsInForce();
    if (auto* button = home.getChildByName("SettingsBtn"))
        setClick(*button, [&root] { SettingsBtnClick(root); });
    if (auto* button = home.getChildByName("infoBtn"))
        setClick(*button, [&root] { InfoClick(root); });
}

void registerPanelAssets(AppRoot& root, tv::AssetLibrary& assets) {
    AppRoot* r = &root;
    assets.registerClass("SettingsPanel",
                         [r, &assets] { return std::make_shared<SettingsPanel>(*r, assets); });
    assets.registerClass("InfoBoard", [&assets] { return std::make_shared<InfoBoard>(assets); });
    // Read once: the boards do not change while the game runs.
    auto boards = std::make_shared<const std::vector<QuestionData>>(loadTrainingBoards());
    assets.registerClass("MainTraining", [r, &assets, boards] {
        return std::make_shared<MainTraining>(*r, assets, *boards);
    });
}

}  // namespace tavora
