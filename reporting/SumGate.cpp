// The sum gate between sign-in and the home screen.
#include "reporting/SumGate.h"

#include <algorithm>
#include <cmath>

#include "account/AccountArt.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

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
    if (!root.randomArray.empty()) return;
    if (tv::Random* random = root.runtime.services().random) root.randomArray = between(1, 100, *random);
}

bool isRightSum(const std::string& answer, int a, int b) {
    if (answer.empty() || !std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::string digits = answer.substr(std::min(answer.find_first_not_of('0'), answer.size()));
    // Anything longer than the largest sum cannot be it (and cannot overflow).
    if (digits.size() > 9) return false;
    return (digits.empty() ? 0 : std::stol(digits)) == static_cast<long>(a) + b;
}

namespace {

constexpr const char* kDigits = "0123456789";

tv::TextBox* answerBox(AppRoot& root) { return root.itemAs<tv::TextBox>("password_txt"); }

std::pair<int, int> addends(const AppRoot& root) {
    if (root.randomArray.size() < 3) return {0, 0};
    return {root.randomArray[1], root.randomArray[2]};
}

void showNumbers(AppRoot& root) {
    auto [a, b] = addends(root);
    if (auto* r1 = root.itemAs<tv::TextBox>("r1")) r1->setText(std::to_string(a));
    if (auto* r2 = root.itemAs<tv::TextBox>("r2")) r2->setText(std::to_string(b));
}

std::shared_ptr<tv::TextBox> numberBox(const std::string& name, double x, double y, double w) {
    auto box = makeLabel(name, "", {x, y, w, 70}, 54, tv::Color::rgb(palette::kInk), tv::TextAlign::Center, true);
    return box;
}

tv::DisplayPtr makeSumGateScreen() {
    auto screen = std::make_shared<tv::Container>("SumGateScreen");
    tv::Rect card{232, 150, 560, 450};
    addBackdrop(*screen, card);
    auto ink = tv::Color::rgb(palette::kInk);
    screen->addChild(makeLabel("heading", "For grown-ups", {card.x, card.y + 30, card.w, 44}, 34, ink,
                               tv::TextAlign::Center, true));
    screen->addChild(makeLabel("hint", "Type the sum to open today's news for parents.",
                               {card.x + 40, card.y + 84, card.w - 80, 60}, 20, ink));
    double y = card.y + 170;
    screen->addChild(numberBox("r1", card.x + 20, y, 120));
    screen->addChild(makeLabel("plus", "+", {card.x + 140, y, 50, 70}, 54, ink, tv::TextAlign::Center, true));
    screen->addChild(numberBox("r2", card.x + 190, y, 120));
    screen->addChild(makeLabel("equals", "=", {card.x + 310, y, 50, 70}, 54, ink, tv::TextAlign::Center, true));
    auto answer = makeInputBox("password_txt", {card.x + 370, y + 2, 160, 66}, 44);
    answer->format.align = tv::TextAlign::Center;
    answer->maxChars = 9;
    screen->addChild(answer);
    auto submit = makeCaptionButton("submitbtn1", "OK", {190, 56}, palette::kOrange);
    submit->x = card.x + (card.w - 190) / 2;
    submit->y = card.bottom() - 100;
    screen->addChild(submit);
    auto close = makeCaptionButton("parent_close_mc1", "Close", {150, 52}, palette::kGrey, 24);
    close->x = 842;
    close->y = 30;
    screen->addChild(close);
    return screen;
}

}  // namespace

void checkPassword1(AppRoot& root) {
    auto [a, b] = addends(root);
    tv::TextBox* box = answerBox(root);
    root.popupcheck = box && isRightSum(box->text(), a, b);
    root.gotoAndPlay("playfrm");
}

void parent_close_mc1_click(AppRoot& root) {
    if (tv::TextBox* box = answerBox(root)) box->setText("");
    root.popupcheck = false;
    root.gotoAndPlay("playfrm");
}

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
    AppRoot* r = &root;
    if (auto* submit = root.item("submitbtn1")) setClick(*submit, [r] { checkPassword1(*r); });
    if (auto* close = root.item("parent_close_mc1")) setClick(*close, [r] { parent_close_mc1_click(*r); });
}

void registerSumGateAssets(tv::AssetLibrary& assets) {
    assets.registerClass("SumGateScreen", [] { return makeSumGateScreen(); });
}

}  // namespace tavora
