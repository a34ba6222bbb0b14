#pragma once
// The sum question between sign-in and the home screen. A right answer lets the home screen's
// announcement page open (popupcheck); every outcome goes on to the home screen.
#include <string>
#include <vector>

namespace tv {
class AssetLibrary;
class Random;
}  // namespace tv

namespace tavora {

class AppRoot;

// Slots low..high of the result hold a random cyclic arrangement of the numbers low..high
// (Sattolo's algorithm: no number stays in its own slot); slots below low hold 0.
std::vector<int> between(int low, int high, tv::Random& random);

// Builds root.randomArray as between(1, 100) unless it is built already.
void CreatRandomQArray(AppRoot& root);

// The typed answer, read as a decimal number, equals a + b. Empty or non-digit text is wrong.
bool isRightSum(const std::string& answer, int a, int b);

// The submit and close buttons' handlers.
void checkPassword1(AppRoot& root);
void parent_close_mc1_click(AppRoot& root);

// The gate's screen, "SumGateScreen", with `r1`, `r2`, `password_txt`, `submitbtn1` and
// `parent_close_mc1`.
void registerSumGateAssets(tv::AssetLibrary& assets);

}  // namespace tavora
