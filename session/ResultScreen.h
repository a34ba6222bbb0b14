#pragma once
// The result screen that ends every round: the star bar, the win or lose animation, the reports,
// replay and the rating link.
#include <string>

#include "platform/core/AssetLibrary.h"

namespace tavora {

class AppRoot;

// More than this share of right answers wins.
constexpr double kWinThresholdPercent = 30;

// The store's page of the app.
std::string storeLink();

void enterResultScreen(AppRoot& root);
void replayMcClick(AppRoot& root);
void rateme_click(AppRoot& root);

void registerResultScreen(AppRoot& root, tv::AssetLibrary& assets);

}  // namespace tavora
