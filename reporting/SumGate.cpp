// The sum gate between sign-in and the home screen.
#include "reporting/SumGate.h"

#include <algorithm>
#include <cmath>

#include "account/AccountArt.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/Runtime.h"

namespace tavora {

// Walks i down from high, copies a random earlier slot of source into result[i], then overwrites
// that slot with source[i], so a number once handed out is gone from the part still to be drawn.
// With low 1, high 3 and 0.5 from each draw, i = 3 takes slot 2 (result[3] = 2), i = 2 takes slot
// 1 (result[2] = 1) and the leftover 3 lands in slot 1: {0, 3, 1, 2}.
std::vector<int> between(int low, int high, tv::Random& random) {
    if (high < low || low < 0) return {};
    std::vector<int> source(high + 1, 0), result(high + 1, 0);
    for (int i = low; i <= high; ++i) source[i] = i;
    for (int i = high; i > low; --i) {
        int j = low + static_cast<int>(std::floor(random.next() * (i - low)));
        j = std::clamp(j, low, i - 1);  // never i itself, even from a faulty source
        result[i] = source[j];
        source[j] = source[i];
    }
    result[low] = source[low];
    return result;
}

void CreatRandomQArray(AppRoot& root) {
    // A filled array is kept, so coming back to the gate shows the same sum. Without a random
    // service it stays empty and the next entry tries again.
    if (!root.randomArray.empty()) return;
    if (tv::Random* random = root.runtime.services().random)
        root.randomArray = between(1, 100, *random);
}

bool isRightSum(const std::string& answer, int a, int b) {
    if (answer.empty() ||
        !std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // For all zeros find_first_not_of gives npos, which min turns into the length, so substr
    // yields empty text instead of throwing. "007" becomes "7" and "000" becomes "".
    std::string digits = answer.substr(std::min(answer.find_first_not_of('0'), answer.size()));
    // Anything longer than the largest sum cannot be it (and cannot overflow).
    if (digits.size() > 9) return false;
    // Empty digits here mean the number zero, which stol would refuse. Nine digits fit even a
    // 32-bit long.
    return (digits.empty() ? 0 : std::stol(digits)) == static_cast<long>(a) + b;
}

namespace {

constexpr const char* kDigits = "0123456789";

tv::TextBox* answerBox(AppRoot& root) { return root.itemAs<tv::TextBox>("password_txt"); }

// Both showNumbers and checkPassword1 read the sum from here, so the question shown and the answer
// checked agree. Slot 0 is skipped because between(1, 100) leaves it at 0; {0, 3, 1, 2} would ask
// 3 + 1.
std::pair<int, int> addends(const AppRoot& root) {
    if (root.randomArray.size() < 3) return {0, 0};
    return {root.randomArray[1], root.randomArray[2]};
}

void showNumbers(AppRoot& root) {
    auto [a, b] = addends(root);
    if (auto* r1 = root.itemAs<tv::TextBox>("r1")) r1->setText(std::to_string(a));
    if (auto* r2 = root.itemAs<tv::TextBox>("r2")) r2->setText(std::to_string(b));
}

std::shared_ptr<tv::TextBox> boardText(const std::string& name, const std::string& content,
                                       tv::Rect box, double size, bool bold = true) {
    // At size 54 the 70 high box grows to 81; the heading (34 needs 51, has 52) keeps its height.
    box.h = std::max(box.h, size * 1.5);  // room for descenders
    return makeLabel(name, content, box, size, tv::Color::rgb(palette::kWhite),
                     tv::TextAlign::Center, bold);
}

// The sum on the green board of `bg_gate` (232..792, 150..550).
tv::DisplayPtr makeSumGateScreen(const tv::AssetLibrary& assets) {
    auto screen = std::make_shared<tv::Container>("SumGateScreen");
    screen->addChild(
        std::make_shared<tv::RectShape>("sky", tv::Size{1024, 768}, tv::Color::rgb(0xCDEBFF)));
    screen->addChild(image(assets, "bg_gate", {0, 0, 1024, 768}));
    tv::Rect board{232, 150, 560, 400};
    screen->addChild(
        boardText("heading", "For grown-ups", {board.x + 80, board.y + 22, board.w - 160, 52}, 34));
    screen->addChild(boardText("hint", "What do the two numbers make together?",
                               {board.x + 40, board.y + 84, board.w - 80, 34}, 22, false));
    // The row starts at 310 and its tallest labels end at 391, which leaves the submit button at
    // 440 clear below it.
    double y = board.y + 160;
    screen->addChild(boardText("r1", "", {board.x + 20, y, 120, 70}, 54));
    screen->addChild(boardText("plus", "+", {board.x + 140, y, 50, 70}, 54));
    screen->addChild(boardText("r2", "", {board.x + 190, y, 120, 70}, 54));
    screen->addChild(boardText("equals", "=", {board.x + 310, y, 50, 70}, 54));
    // One field like the sign-in ones: the text starts at the left and there is room above and
    // below it. The caret is as tall as the font; in the middle of the empty box, or reaching
    // from border to border, it would cut the field in two.
    auto answer = makeInputBox("password_txt", {board.x + 370, y - 2, 160, 76}, 40);
    screen->addChild(answer);
    // Centred on the board: 232 + (560 - 170) / 2 = 427. The item names given here are the ones
    // enterSumGate looks up to attach the handlers.
    addImageButton(*screen, assets, "submitbtn1", "btn_ok",
                   {board.x + (board.w - 170) / 2, board.bottom() - 110, 170, 80});
    addImageButton(*screen, assets, "parent_close_mc1", "btn_close",
                   {board.right() - 84, board.y + 12, 72, 72});
    return screen;
}

}  // namespace

void checkPassword1(AppRoot& root) {
    auto [a, b] = addends(root);
    tv::TextBox* box = answerBox(root);
    // The box test comes first so that a missing field counts as a wrong answer. The flag has to
    // be set before gotoAndPlay, since the next screen depends on it.
    root.popupcheck = box && isRightSum(box->text(), a, b);
    root.gotoAndPlay("playfrm");
}

void parent_close_mc1_click(AppRoot& root) {
    if (tv::TextBox* box = answerBox(root)) box->setText("");
    root.popupcheck = false;
    root.gotoAndPlay("playfrm");
}

// The flag is cleared so an earlier right answer does not carry over, and the array is built
// before showNumbers, which would otherwise show 0 and 0 on the first visit.
void enterSumGateSetUp(AppRoot& root) {
    root.popupcheck = false;
    CreatRandomQArray(root);
    showNumbers(root);
    if (tv::TextBox* box = answerBox(root)) box->setText("");
}

void enterSumGate(AppRoot& root) {
    showNumbers(root);
    tv::TextBox* box = answerBox(root);
    if (box) {
        box->restrict = kDigits;
        root.runtime.input().focus(box);
    }
    // The handlers copy this pointer and use it at click time, so root must outlive the buttons.
    AppRoot* r = &root;
    if (auto* submit = root.item("submitbtn1")) setClick(*submit, [r] { checkPassword1(*r); });
    if (auto* close = root.item("parent_close_mc1"))
        setClick(*close, [r] { parent_close_mc1_click(*r); });
}

void registerSumGateAssets(tv::AssetLibrary& assets) {
    // The factory keeps a bare pointer and reads images through it whenever a screen is built, so
    // the library must still exist then.
    const tv::AssetLibrary* library = &assets;
    assets.registerClass("SumGateScreen", [library] { return makeSumGateScreen(*library); });
}

}  // namespace tavora
