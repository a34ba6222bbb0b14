/*
 * Puts a sum question over a panel and, on the right answer, opens the page its caller passed in;
 * the progress page is one such page. That page is drawn from the round records read from
 * root.ScoreDetails at each opening, so nothing is cached between visits. The counting functions
 * turn the records into pairs of key and count, most first, and the drawing functions lay them out
 * in panel coordinates. Gate and page hang in the same panel, and the gate is taken out before the
 * page goes in.
 */
#include "session/ProgressPage.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "account/Overlays.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "exercise/QuestionCatalogue.h"
#include "platform/core/Runtime.h"
#include "reporting/SumGate.h"
#include "session/PanelParts.h"

namespace tavora {

namespace {

constexpr tv::Size kGate{560, 400};
constexpr tv::Size kPage{900, 700};
constexpr int kLowestAddend = 10, kHighestAddend = 99;  // two digits each: a sum for a grown-up
constexpr std::size_t kListed = 4;                      // sentences and words listed at most
constexpr double kChartLeft = 50, kChartWidth = 800, kChartBase = 345, kChartHeight = 170;
constexpr double kBarWidth = 26;
constexpr double kBodyText = 22;  // the size of the page's lines
const tv::Color kGood = tv::Color::rgb(0x6BCB77);
const tv::Color kLow = tv::Color::rgb(0xFFA94D);
const char* const kWrongSum = "That sum is not right, so the progress page stays closed.";
const tv::Color kMuted = tv::Color::rgb(0x7A6E8A);

// Only places the button; the caller finds it again by its name and gives it its click. The button
// is 64 wide and starts 76 before the panel's right edge, which leaves 12 free beside it.
void addCloseButton(tv::Container& into, const tv::AssetLibrary& assets, const std::string& name,
                    tv::Point corner, tv::Size panel) {
    auto close = makeButton(assets, "btn_close", name, corner.x + panel.w - 76, corner.y + 4);
    close->size = {64, 64};
    into.addChild(close);
}

// "2026-12-23T17:05:09" as "23/12".
std::string dayAndMonth(const std::string& iso) {
    // parseRoundLine lets any non-empty date without a comma through, and substr throws when it
    // starts past the end, so a short date is shown as it stands.
    if (iso.size() < 10) return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2);
}

// The word of a tile as its sentence writes it, without the full stop: "Qus184" is tile 4 of
// question 18.
std::string wordOfTile(const std::string& tile) {
    // Three letters, at least one digit of question and one of position make five characters;
    // count() in mostMisplaced skips the empty word returned for less.
    if (tile.size() < 5) return {};
    // For "Qus184" this takes the two characters from index 3, "18", and the last one, 4, is the
    // position. std::stoi throws on text without digits, so names must have the form isTileName
    // checks when the history is read.
    const int question = std::stoi(tile.substr(3, tile.size() - 4));
    const int position = tile.back() - '0';
    const QuestionData* data = questionData(question);
    if (!data || position < 1 || position > static_cast<int>(data->tiles.size())) return {};
    std::string word;
    for (unsigned char c : data->tiles[position - 1].word)
        if (std::isalpha(c)) word += static_cast<char>(c);
    return word;
}

std::string lowerCase(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

template <class Key>
std::vector<std::pair<Key, int>> byCountMostFirst(const std::map<Key, int>& counts) {
    // The map hands out its keys in ascending order and the stable sort keeps that order among
    // equal counts: 3 once, 7 twice and 9 once come out as 7, 3, 9.
    std::vector<std::pair<Key, int>> out(counts.begin(), counts.end());
    std::ranges::stable_sort(out, [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Needs at least one round, because rounds.back() is read; openProgressPage calls it only when the
// history is not empty.
void addChart(tv::Container& page, tv::Point at, const std::vector<RoundRecord>& rounds) {
    const std::size_t shown = std::min(rounds.size(), kChartRounds);
    const int questions = rounds.back().questions;
    page.addChild(text("chartCaption",
                       "Right answers in the last " +
                           (shown == 1 ? std::string("round") : std::to_string(shown) + " rounds") +
                           ", out of " + std::to_string(questions),
                       {at.x + kChartLeft, at.y + 92, kChartWidth, 40}, 26, look::kInk,
                       tv::TextAlign::Left, true));
    const double base = at.y + kChartBase, left0 = at.x + kChartLeft;
    // Few rounds get wide places; twenty share the width.
    const double slot = kChartWidth / static_cast<double>(std::max<std::size_t>(shown, 10));
    auto line = [&](const char* name, double y, double thickness, tv::Color color) {
        auto rule = std::make_shared<tv::RectShape>(name, tv::Size{kChartWidth, thickness}, color);
        rule->x = left0;
        rule->y = y;
        page.addChild(rule);
    };
    line("chartFull", base - kChartHeight, 1, kMuted);
    line("chartAxis", base, 3, look::kInk);
    page.addChild(text("chartFullLabel", "all " + std::to_string(questions) + " right",
                       {left0 + kChartWidth - 200, base - kChartHeight - 26, 200, 24}, 15, kMuted,
                       tv::TextAlign::Right));
    // A date under every bar while they have room, else under every fourth and the last.
    const std::size_t dateEvery = slot >= 72 ? 1 : 4;
    // Up to eleven rounds every bar is dated, as 800 / 11 is about 72.7. Twelve give about 66.7,
    // so the dates stand under bars 1, 5, 9 and 12.
    for (std::size_t i = 0; i < shown; ++i) {
        // Records run from oldest to newest: of 23 with 20 shown, i = 0 reads index 3 and the
        // newest ends up on the right.
        const RoundRecord& r = rounds[rounds.size() - shown + i];
        const std::string n = std::to_string(i + 1);
        // A kept line may say 0 right of 0 questions, which would otherwise divide by zero.
        const double share = r.questions > 0 ? double(r.right) / r.questions : 0;
        // 12 right of 30 is a share of 0.4 and a bar 68 high; a round with none right still gets a
        // stub of 3, so its place does not look empty.
        const double height = std::max(3.0, share * kChartHeight), left = left0 + i * slot;
        // The same limit as kWinThresholdPercent on the result screen: 9 of 30 is exactly the
        // limit and gets kLow, 10 of 30 gets kGood. Change both together to keep them in step.
        auto bar = std::make_shared<tv::RectShape>("bar" + n, tv::Size{kBarWidth, height},
                                                   share > 0.3 ? kGood : kLow, 5);
        bar->x = left + (slot - kBarWidth) / 2;
        bar->y = base - height;
        page.addChild(bar);
        page.addChild(text("barScore" + n, std::to_string(r.right),
                           {left, base - height - 26, slot, 26}, 18, look::kInk,
                           tv::TextAlign::Center, true));
        if (i % dateEvery == 0 || i + 1 == shown)
            page.addChild(text("barDate" + n, dayAndMonth(r.date),
                               {left + slot / 2 - 40, base + 6, 80, 1.6 * kBodyText}, kBodyText,
                               kMuted, tv::TextAlign::Center));
    }
}

void addMissedAndMisplaced(tv::Container& page, tv::Point at,
                           const std::vector<RoundRecord>& rounds) {
    const double left = at.x + kChartLeft;
    double y = at.y + 392;
    page.addChild(text("missedHeading", "Sentences missed most often", {left, y, kChartWidth, 40},
                       26, look::kInk, tv::TextAlign::Left, true));
    const auto missed = mostMissedSentences(rounds);
    if (missed.empty())
        page.addChild(text("missedLine1", "None: every sentence was right.",
                           {left, y + 40, kChartWidth, 36}, kBodyText));
    const std::string of =
        " of " + std::to_string(rounds.size()) + (rounds.size() == 1 ? " round" : " rounds");
    for (std::size_t i = 0; i < std::min(missed.size(), kListed); ++i) {
        const std::string line = "\u201C" + missed[i].first + "\u201D  missed in " +
                                 std::to_string(missed[i].second) + of;
        page.addChild(text("missedLine" + std::to_string(i + 1), line,
                           {left, y + 40 + 34.0 * i, kChartWidth, 36}, kBodyText));
    }
    // Moves past all four lines even when fewer were written, so the words stay in one place: 392
    // + 40 + 136 + 10 = 578 below the panel's top, clear of the privacy line at 626.
    y += 40 + 34.0 * kListed + 10;
    const auto misplaced = mostMisplaced(rounds);
    std::string words;
    for (std::size_t i = 0; i < std::min(misplaced.size(), kListed); ++i)
        words += (i ? ", " : "") + misplaced[i].first;
    page.addChild(text("wrongWords",
                       "Words put on a wrong slot most often: " + (words.empty() ? "none" : words),
                       {left, y, kChartWidth, 36}, kBodyText));
}

void openProgressPage(AppRoot& root, tv::Container& panel) {
    const auto& assets = root.runtime.assets();
    auto page = std::make_shared<tv::Container>("progressPage");
    tv::Point at = addPanelFrame(*page, assets, "panel_progress", kPage, "Progress");
    addCloseButton(*page, assets, "progressCloseBtn", at, kPage);
    const auto rounds =
        root.ScoreDetails ? readRoundHistory(*root.ScoreDetails) : std::vector<RoundRecord>{};
    if (rounds.empty()) {
        page->addChild(text("progressEmpty",
                            "No rounds yet. When a round has been played, it shows here.",
                            {at.x + kChartLeft, at.y + 200, kChartWidth, 40}, 26, look::kInk,
                            tv::TextAlign::Center));
    } else {
        addChart(*page, at, rounds);
        addMissedAndMisplaced(*page, at, rounds);
    }
    page->addChild(text("progressPrivacy",
                        "This page is kept on this device only: nothing of it is sent anywhere.",
                        {at.x + kChartLeft, at.y + kPage.h - 74, kChartWidth, 34}, 20, kMuted,
                        tv::TextAlign::Center));
    auto* shown = panel.addChild(page);
    // The handler holds a plain pointer and a reference, so it does not itself keep the page alive
    // and relies on the panel outliving the button.
    setClick(*page->getChildByName("progressCloseBtn"),
             [&panel, shown] { panel.removeChild(shown); });
}

// 90 values are possible: 0.5 gives 10 + 45 = 55. std::min keeps a draw of exactly 1 from reaching
// 100, and without a random source both addends are 10.
int drawAddend(tv::Random* random) {
    const double r = random ? random->next() : 0.0;
    return kLowestAddend + std::min(static_cast<int>(r * (kHighestAddend - kLowestAddend + 1)),
                                    kHighestAddend - kLowestAddend);
}

}  // namespace

std::vector<std::pair<int, int>> mostMissed(const std::vector<RoundRecord>& rounds) {
    std::map<int, int> counts;
    for (const RoundRecord& r : rounds)
        for (int q : r.missed) ++counts[q];
    return byCountMostFirst(counts);
}

std::vector<std::pair<std::string, int>> mostMissedSentences(
    const std::vector<RoundRecord>& rounds) {
    // The game's in the order mostMissed gives them, then the family's own; ties keep it.
    std::vector<std::pair<std::string, int>> out;
    // Numbers the catalogue does not know are left out, since they have no sentence to show.
    for (const auto& [q, count] : mostMissed(rounds))
        if (const QuestionData* data = questionData(q)) out.emplace_back(data->sentence, count);
    std::map<std::string, int> own;
    for (const RoundRecord& r : rounds)
        for (const std::string& text : r.missedOwn) ++own[text];
    for (const auto& entry : byCountMostFirst(own)) out.push_back(entry);
    // Two lists sorted on their own are not sorted when joined. Game counts 3, 1 followed by own
    // counts 2, 1 become 3, 2, 1, 1, with the game's 1 still ahead of the family's.
    std::ranges::stable_sort(out, [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

std::vector<std::pair<std::string, int>> mostMisplaced(const std::vector<RoundRecord>& rounds) {
    // Counted in lower case, so "The" and "the" are one word; shown as first written.
    std::map<std::string, int> counts;
    std::map<std::string, std::string> written;
    // Only the first emplace for a key takes effect, so later spellings raise the count but do not
    // change how the word is shown.
    auto count = [&](const std::string& word) {
        if (word.empty()) return;
        const std::string key = lowerCase(word);
        ++counts[key];
        written.emplace(key, word);
    };
    for (const RoundRecord& r : rounds) {
        for (const std::string& tile : r.wrongDrops) count(wordOfTile(tile));
        for (const std::string& word : r.wrongOwnWords) count(word);
    }
    auto out = byCountMostFirst(counts);
    // The lower-case key gives way to the first spelling only after sorting, so ties stay in
    // alphabetical order of the keys.
    for (auto& [word, count] : out) word = written[word];
    return out;
}

void openProgressGate(AppRoot& root, tv::Container& panel) {
    openGrownUpGate(root, panel,
                    {"Type the sum to open the progress page.", kWrongSum, openProgressPage});
}

void openGrownUpGate(AppRoot& root, tv::Container& panel, GrownUpPage page) {
    const auto& assets = root.runtime.assets();
    const int a = drawAddend(root.runtime.services().random),
              b = drawAddend(root.runtime.services().random);
    auto gate = std::make_shared<tv::Container>("progressGate");
    tv::Point at = addPanelFrame(*gate, assets, "panel_gate", kGate, "For grown-ups");
    addCloseButton(*gate, assets, "gateCloseBtn", at, kGate);
    gate->addChild(text("gateHint", page.hint, {at.x + 40, at.y + 96, kGate.w - 80, 36}, 24,
                        look::kInk, tv::TextAlign::Center));
    const double row = at.y + 160;
    gate->addChild(text("gateNumber1", std::to_string(a), {at.x + 40, row, 110, 72}, 48, look::kInk,
                        tv::TextAlign::Right, true));
    gate->addChild(text("gatePlus", "+", {at.x + 150, row, 50, 72}, 48, look::kInk,
                        tv::TextAlign::Center, true));
    gate->addChild(text("gateNumber2", std::to_string(b), {at.x + 200, row, 110, 72}, 48,
                        look::kInk, tv::TextAlign::Left, true));
    gate->addChild(text("gateEquals", "=", {at.x + 296, row, 50, 72}, 48, look::kInk,
                        tv::TextAlign::Center, true));
    auto frame = std::make_shared<tv::RectShape>("gateFrame", tv::Size{150, 76}, look::kInk, 16);
    frame->x = at.x + 356;
    frame->y = row - 4;
    gate->addChild(frame);
    auto face = std::make_shared<tv::RectShape>("gateFace", tv::Size{144, 70},
                                                tv::Color::rgb(0xFFFFFF), 13);
    face->x = frame->x + 3;
    face->y = frame->y + 3;
    gate->addChild(face);
    // The text starts at the left, inside the face: a caret as tall as the font, standing in the
    // middle of the empty box, would cut the field in two.
    auto answer = std::make_shared<tv::TextBox>("gateAnswer", tv::Size{124, 70});
    answer->x = face->x + 12;
    answer->y = face->y;
    answer->editable = true;
    answer->restrict = "0123456789";
    // The largest sum, 99 + 99 = 198, has three digits, so four are enough.
    answer->maxChars = 4;
    answer->format.size = 40;
    answer->format.bold = true;
    answer->format.align = tv::TextAlign::Left;
    answer->format.color = look::kInk;
    auto* box = static_cast<tv::TextBox*>(gate->addChild(answer));
    auto ok =
        makeButton(assets, "btn_ok", "gateOkBtn", at.x + (kGate.w - 170) / 2, at.y + kGate.h - 120);
    gate->addChild(ok);

    auto* shown = panel.addChild(gate);
    root.runtime.input().focus(box);
    AppRoot* r = &root;
    tv::Container* over = &panel;
    auto close = [r, over, shown] {
        // Focus is dropped before the gate goes, so it does not stay on a field that has left the
        // panel; focus held elsewhere is not touched.
        if (r->runtime.input().focused() && r->runtime.input().focused()->parent() == shown)
            r->runtime.input().focus(nullptr);
        over->removeChild(shown);
    };
    setClick(*gate->getChildByName("gateCloseBtn"), close);
    // One try, as at sign-in: a wrong sum closes the question, says so and leaves the page shut.
    setClick(*gate->getChildByName("gateOkBtn"), [r, over, box, a, b, close, page] {
        // The answer is read first, because close() removes the gate that holds the box. The page
        // or the message then goes over the panel without the gate.
        const bool right = isRightSum(box->text(), a, b);
        close();
        if (right)
            page.open(*r, *over);
        else
            showMessagePopup(*r, *over, page.wrongSum, {});
    });
}

}  // namespace tavora
