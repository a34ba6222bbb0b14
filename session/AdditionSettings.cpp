/*
 * Keeps the four addition flags in one table of member pointers, so that loading is a single loop
 * that fills each AppRoot field from the store or from its default.
 */
#include "session/AdditionSettings.h"

#include "app/AppRoot.h"

namespace tavora {

const std::array<AdditionSetting, 4>& additionSettings() {
    static const std::array<AdditionSetting, 4> settings = {{
        {"speakerFlag", "tmpspeakerFlag", &AppRoot::speakerFlag, true},
        {"tileWordsFlag", "tmptileWordsFlag", &AppRoot::tileWordsFlag, true},
        {"progressFlag", "tmpprogressFlag", &AppRoot::progressFlag, true},
        {"missedFirstFlag", "tmpmissedFirstFlag", &AppRoot::missedFirstFlag, false},
    }};
    return settings;
}

void loadAdditionSettings(AppRoot& root) {
    auto& store = root.ScoreDetails;
    for (const AdditionSetting& s : additionSettings()) {
        std::optional<bool> stored = store ? store->readFlag(s.key) : std::nullopt;
        root.*s.field = stored.value_or(s.byDefault);
        // A stored false counts as present and is kept. With no store at all the fields still get
        // their defaults.
        if (store && !stored) store->write(s.key, s.byDefault);
    }
}

}  // namespace tavora
