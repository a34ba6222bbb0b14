#pragma once
// The settings panel's additions beyond the round's own rules: a speaker that says the sentence
// again, tiles that say their word, a progress page for parents, and a "missed first" order.
// Each is a flag in force on AppRoot with a store key, and a pending choice of the panel.
#include <array>

namespace tavora {

class AppRoot;

struct AdditionSetting {
    const char* key;         // the flag in force, read on entering the home screen
    const char* pendingKey;  // the panel's pending choice
    bool AppRoot::*field;
    bool byDefault;
};

// speakerFlag, tileWordsFlag, progressFlag, missedFirstFlag.
const std::array<AdditionSetting, 4>& additionSettings();

// Reads every addition's flag from the store, writing its default where the key is absent.
void loadAdditionSettings(AppRoot& root);

}  // namespace tavora
