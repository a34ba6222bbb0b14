/*
 * Shows the class sets panel, where a child's tablet adds a set by its code and a signed-in
 * grown-up shares, changes and withdraws sets. A button starts a request through the client, and
 * the reply ends in a message line, a code card or the list of shared sets. A set that was fetched
 * goes to the shelf first, and the text of held sets is then drawn again from there. Handlers find
 * their controls by child name, so a name has to match between the build functions and the
 * handlers. Held sets can also be refreshed without the panel.
 */
#include "classset/ClassSetScreen.h"

#include <memory>

#include "account/AccountArt.h"
#include "account/RememberedLogin.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "classset/ClassSetClient.h"
#include "classset/ClassSetShelf.h"
#include "own/EditorLook.h"
#include "own/OwnStore.h"
#include "platform/core/Owner.h"
#include "platform/core/Runtime.h"

#ifndef TAVORA_ACCOUNT_SERVER
// Used only when the build does not define its own; the value must be a quoted string, as it is
// passed on as text.
#define TAVORA_ACCOUNT_SERVER "http://127.0.0.1:8765"
#endif

namespace tavora {

namespace {

// Height of the panel's single lines of body text.
constexpr double kLine = 30;
const tv::Color kButton = tv::Color::rgb(0x6A4FB3);
const tv::Color kButtonText = tv::Color::rgb(0xFFFFFF);

// This promise is kept by setOf, which adds photos and recordings only when sharing media is on.
// Change the two together.
inline constexpr const char* kShareExplained =
    "Ticked: your photos and recordings go to the service and to every tablet that joins. Not "
    "ticked: only the words and the game's own pictures go, read aloud by the game.";
// Shown both beside the share button and on the code card, so the grown-up reads it before and
// after sharing.
inline constexpr const char* kAnyoneReads = "Anyone who has the code can read these sentences.";

// For texts whose length is not known beforehand, such as service refusals, and for the held list,
// which brings its own line breaks.
std::shared_ptr<tv::TextBox> wrapped(const std::string& name, const std::string& words,
                                     tv::Rect box, double size, tv::Color color = look::kInk) {
    auto line = text(name, words, box, size, color);
    line->wordWrap = line->multiline = true;
    return line;
}

// Must be held by a shared_ptr, because owner() hands out a weak reference to it. The client and
// the shelf are members and go when the panel goes, so a callback that uses them has to be tied to
// that owner.
class ClassSetsPanel : public tv::Container {
  public:
    ClassSetsPanel(AppRoot& root, tv::Container& panel)
        : tv::Container("classSets"),
          root_(root),
          panel_(panel),
          client_(*root.runtime.services().http, TAVORA_ACCOUNT_SERVER),
          shelf_(root.runtime.services().stores->open(kClassSetStoreName)) {}

    // Kept out of the constructor because weak_from_this() is empty until a shared_ptr holds the
    // object. The corner at_ is set first, as everything after is placed from it. Call it once: it
    // adds every child anew.
    void build() {
        at_ = addOwnPanel(*this, root_.runtime.assets(), "Class sets", "classSetsCloseBtn");
        setClick(*getChildByName("classSetsCloseBtn"), [this] { panel_.removeChild(this); });
        const double left = at_.x + ownlook::kInset,
                     width = ownlook::kPanel.w - 2 * ownlook::kInset;
        // Both parts must stand before showHeld(), which looks up the "classHeld" line by name.
        buildJoin(left, at_.y + 96, width);
        buildShare(left, at_.y + 340, width);
        // Draws what the shelf holds right away, so the list does not wait for the network; the
        // refresh below draws it again.
        showHeld();
        // A tablet that is online asks after the sets it holds each time this opens.
        refreshClassSets(client_, shelf_, owner(), tv::guarded(owner(), [this] { showHeld(); }));
    }

  private:
    // A weak reference: a request that is under way does not keep a closed panel alive.
    tv::Owner owner() { return tv::Owner(weak_from_this()); }

    void buildJoin(double left, double top, double width) {
        addChild(text("joinTitle", "Add a class set", {left, top, width, 36}, 28, look::kInk,
                      tv::TextAlign::Left, true));
        addChild(text("joinHint", "Type the code your teacher wrote on the board.",
                      {left, top + 40, width, kLine}, ownlook::kBody, ownlook::kMuted));
        auto box = makeInputBox("classCodeTxt", {left, top + 80, 260, 64}, 40);
        // 0, 1, I, L and O are left out in both cases. Lower case is let in because onChange
        // raises it.
        box->restrict = "23456789ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz";
        box->maxChars = 6;
        // The code reads as it is written on the board: upper case.
        box->onChange = [](tv::TextBox& b) {
            const std::string upper = typedCode(b.text());
            // Sets the text only when it differs: "abc" becomes "ABC", and a further pass finds
            // nothing to do. This ends any loop, should setText itself call onChange.
            if (upper != b.text()) b.setText(upper);
        };
        addChild(box);
        addChild(wordButton("classJoinBtn", "Add", {left + 280, top + 80, 170, 64}));
        setClick(*getChildByName("classJoinBtn"), [this] { join(); });
        addChild(wrapped("classJoinMessage", "", {left + 470, top + 74, width - 470, 80},
                         ownlook::kBody));
        addChild(wrapped("classHeld", "", {left, top + 160, width, 80}, ownlook::kBody));
    }

    void buildShare(double left, double top, double width) {
        addChild(text("shareTitle", "Share ours with a class", {left, top, width, 36}, 28,
                      look::kInk, tv::TextAlign::Left, true));
        // The name the children's tablets show the set by.
        addChild(text("shareNameHint", "named", {left + 360, top + 4, 80, kLine}, ownlook::kBody,
                      ownlook::kMuted));
        auto name = makeInputBox("classSetNameTxt", {left + 440, top - 6, width - 440, 48}, 26);
        name->maxChars = classset::kMostNameCharacters;
        name->setText("Our sentences");
        addChild(name);
        addChild(makeCheckChoice(root_.runtime.assets(), "shareMediaCheck",
                                 "Share our photos and voices", {left, top + 44, 430, 64}));
        // The tick is the only record of the choice; share() reads it when a button is pressed.
        setClick(*getChildByName("shareMediaCheck"), [this] {
            auto* box = getChildByName("shareMediaCheck");
            setTicked(box, !isTicked(box));
        });
        addChild(wrapped("shareMediaMeaning", kShareExplained,
                         {left + 450, top + 40, width - 450, 140}, 19, ownlook::kMuted));
        addChild(
            text("shareAnyone", kAnyoneReads, {left, top + 190, width, kLine}, ownlook::kBody));
        addChild(wordButton("classShareBtn", "Share with a class", {left, top + 236, 300, 64}));
        // An empty code publishes a new set; the "Change" buttons pass the code of an existing
        // one.
        setClick(*getChildByName("classShareBtn"), [this] { share({}); });
        addChild(wordButton("classMineBtn", "Our shared sets", {left + 320, top + 236, 260, 64}));
        setClick(*getChildByName("classMineBtn"), [this] { showMine(); });
        addChild(wrapped("classShareMessage", "", {left + 600, top + 230, width - 600, 80}, 20));
    }

    // The line must name a text box that has already been added, as the cast does not check. The
    // colour is set each time, so ink replaces the problem colour left by an earlier message.
    void say(const char* line, const std::string& words, tv::Color color = look::kInk) {
        auto* box = static_cast<tv::TextBox*>(getChildByName(line));
        box->setText(words);
        box->format.color = color;
    }

    // Builds the whole text again from the shelf, so it can be called after any change. A set
    // "Animals" with 3 sentences gives "• Animals (3 sentences)", and the lines about withdrawn
    // sets follow.
    void showHeld() {
        std::string held;
        for (const JoinedSet& joined : shelf_.loadAll())
            held += "\u2022 " + joined.set.name + " (" +
                    std::to_string(joined.set.sentences.size()) + " sentences)\n";
        for (const std::string& line : shelf_.withdrawnLines()) held += line + "\n";
        // Appears only when there are neither held sets nor withdrawn lines to tell of.
        if (held.empty()) held = "No class sets on this tablet yet.";
        say("classHeld", held);
    }

    // The child hears that the set is there only after the shelf has kept it; a download that
    // could not be stored ends in kNoRoomMessage instead.
    void join() {
        const std::string code =
            typedCode(static_cast<tv::TextBox*>(getChildByName("classCodeTxt"))->text());
        say("classJoinMessage", "Fetching the set ...", ownlook::kMuted);
        // The empty ETag asks for the full set even if this tablet already holds it, so kNew is
        // the one outcome that counts as success below.
        client_.fetch(code, {}, owner(), [this](FetchResult result) {
            if (result.outcome != Fetched::kNew || !result.joined)
                return say("classJoinMessage", result.problem, ownlook::kProblem);
            // Copied for the callback that follows the saving, since result is gone once this one
            // returns.
            const std::string name = result.joined->set.name;
            shelf_.keepThen(*result.joined, tv::guarded(owner(), [this, name](bool kept) {
                if (!kept) return say("classJoinMessage", kNoRoomMessage, ownlook::kProblem);
                say("classJoinMessage", "\u201C" + name + "\u201D is on this tablet now.");
                showHeld();
            }));
        });
    }

    // The grown-up signed in on this tablet, or nothing (then the sharing cannot go).
    bool signedIn(std::string& user, std::string& password) {
        // Fills both of the caller's strings and tells the grown-up itself when one is missing, so
        // callers just return on false.
        user = rememberedUserName(root_);
        password = rememberedPassword(root_);
        // Both are needed, because every owner request carries the name and the password.
        if (!user.empty() && !password.empty()) return true;
        say("classShareMessage", "Sign in first to share sentences with a class.",
            ownlook::kProblem);
        return false;
    }

    // Sends all the playable sentences of the store; there is no picking. If one of them has a
    // photo and the box is not ticked, setOf refuses the whole set. Serves a new set and a change
    // alike.
    void share(const std::string& code) {
        std::string user, password;
        if (!signedIn(user, password)) return;
        const auto sentences =
            OwnStore(root_.runtime.services().stores->open(kOwnStoreName)).loadPlayable();
        if (sentences.empty())
            return say("classShareMessage", "Make a sentence of your own to share first.",
                       ownlook::kProblem);
        // For "Change" too, the tick and the name come from the panel beneath the list, as they
        // stand at that moment.
        const bool media = isTicked(getChildByName("shareMediaCheck"));
        say("classShareMessage", "Sharing ...", ownlook::kMuted);
        const std::string name =
            static_cast<tv::TextBox*>(getChildByName("classSetNameTxt"))->text();
        client_.share(name, sentences, media, code, user, password, owner(), [this](Shared shared) {
            if (!shared.problem.empty())
                return say("classShareMessage", shared.problem, ownlook::kProblem);
            // Clears "Sharing ..." before the code card opens.
            say("classShareMessage", "");
            showCode(shared.code);
        });
    }

    // The code large, for the board.
    void showCode(const std::string& code) {
        auto card = std::make_shared<tv::Container>("classCodeCard");
        // The card itself stays at the panel's origin, so every child adds the box's offset; a
        // child without it would land in the corner.
        const tv::Rect box{at_.x + 120, at_.y + 150, ownlook::kPanel.w - 240, 420};
        card->addChild(makeShade(0.4));
        auto back =
            std::make_shared<tv::RectShape>("back", tv::Size{box.w, box.h}, look::kPaper, 24);
        back->x = box.x, back->y = box.y;
        card->addChild(back);
        card->addChild(text("classCodeShown", code, {box.x, box.y + 40, box.w, 150}, 120,
                            look::kInk, tv::TextAlign::Center, true));
        card->addChild(text("classCodeBoard", "Write this on the board.",
                            {box.x, box.y + 200, box.w, 44}, 32, look::kInk,
                            tv::TextAlign::Center));
        card->addChild(text("classCodeAnyone", kAnyoneReads, {box.x, box.y + 256, box.w, 34},
                            ownlook::kBody, ownlook::kMuted, tv::TextAlign::Center));
        card->addChild(
            wordButton("classCodeDone", "Done", {box.x + box.w / 2 - 100, box.y + 320, 200, 64}));
        // The handler keeps the plain pointer, not the shared card: a card held by its own
        // button's handler would never be freed.
        auto* shown = addChild(card);
        setClick(*card->getChildByName("classCodeDone"), [this, shown] { removeChild(shown); });
    }

    // Asks the service each time and keeps no list here, so the rows show what it holds now.
    void showMine() {
        std::string user, password;
        if (!signedIn(user, password)) return;
        client_.list(user, password, owner(),
                     [this](std::vector<ListedSet> sets, std::string problem) {
                         if (!problem.empty())
                             return say("classShareMessage", problem, ownlook::kProblem);
                         openMine(std::move(sets));
                     });
    }

    // The grown-up's shared sets, each with its code, "Change" (our sentences sent again under
    // that code) and "Withdraw".
    void openMine(std::vector<ListedSet> sets) {
        // withdraw() comes back here while the old list is still open; without this the new one
        // would be stacked on top of it.
        if (auto* old = getChildByName("classMine")) removeChild(old);
        auto mine = std::make_shared<tv::Container>("classMine");
        const tv::Rect box{at_.x + 40, at_.y + 90, ownlook::kPanel.w - 80, ownlook::kPanel.h - 130};
        mine->addChild(makeShade(0.3));
        auto back =
            std::make_shared<tv::RectShape>("back", tv::Size{box.w, box.h}, look::kPaper, 24);
        back->x = box.x, back->y = box.y;
        mine->addChild(back);
        mine->addChild(text("classMineTitle", "Our shared sets",
                            {box.x + 30, box.y + 20, box.w, 40}, 28, look::kInk,
                            tv::TextAlign::Left, true));
        if (sets.empty())
            mine->addChild(text("classMineNone", "You share no class sets.",
                                {box.x + 30, box.y + 90, box.w - 60, kLine}, ownlook::kBody));
        // Room for six rows. They are 74 apart with buttons 64 high, which leaves a gap of 10; the
        // sixth starts at 80 + 5 x 74 = 450 below the top of the box.
        for (std::size_t i = 0; i < sets.size() && i < 6; ++i) {
            const ListedSet& s = sets[i];
            const double y = box.y + 80 + i * 74.0;
            // The number keeps child names apart, so "classChange2" finds the button of the second
            // row and no other.
            const std::string n = std::to_string(i + 1);
            mine->addChild(
                text("classMineSet" + n,
                     s.code + "   " + s.name + ", " + std::to_string(s.sentences) + " sentences",
                     centredLine(box.x + 30, y + 32, box.w - 420, ownlook::kBody), ownlook::kBody));
            mine->addChild(
                wordButton("classChange" + n, "Change", {box.x + box.w - 380, y, 170, 64}));
            mine->addChild(
                wordButton("classWithdraw" + n, "Withdraw", {box.x + box.w - 195, y, 170, 64}));
            // The code is copied into the handler, since s refers to a list that ends with this
            // function, long before a press.
            setClick(*mine->getChildByName("classChange" + n),
                     [this, code = s.code] { share(code); });
            setClick(*mine->getChildByName("classWithdraw" + n),
                     [this, code = s.code] { withdraw(code); });
        }
        mine->addChild(wordButton("classMineClose", "Back",
                                  {box.x + box.w / 2 - 100, box.y + box.h - 84, 200, 64}));
        auto* shown = addChild(mine);
        setClick(*mine->getChildByName("classMineClose"), [this, shown] { removeChild(shown); });
    }

    // After a success the list is fetched again, so the rows come from the service and not from a
    // guess made here. After a problem the open list stays as it was.
    void withdraw(const std::string& code) {
        std::string user, password;
        if (!signedIn(user, password)) return;
        client_.withdraw(code, user, password, owner(), [this, code](Shared shared) {
            if (!shared.problem.empty())
                return say("classShareMessage", shared.problem, ownlook::kProblem);
            say("classShareMessage", "The set " + code + " is withdrawn: its code works no more.");
            showMine();
        });
    }

    AppRoot& root_;
    // The container this panel was added to, needed so that the close button can take it out
    // again.
    tv::Container& panel_;
    ClassSetClient client_;
    ClassSetShelf shelf_;
    // The panel's corner, from which all parts and cards are placed; valid once build() has run.
    tv::Point at_;
};

}  // namespace

// Here the button carries the position, so its back and words are placed from 0, unlike the parts
// of the cards. It does nothing when pressed until the caller sets a click.
std::shared_ptr<tv::Container> wordButton(const std::string& name, const std::string& words,
                                          tv::Rect box) {
    auto button = std::make_shared<tv::Container>(name);
    button->x = box.x;
    button->y = box.y;
    button->addChild(std::make_shared<tv::RectShape>("back", tv::Size{box.w, box.h}, kButton, 20));
    button->addChild(text("words", words, centredLine(0, box.h / 2, box.w, 24), 24, kButtonText,
                          tv::TextAlign::Center, true));
    return button;
}

// Refreshes the held sets with no panel open. Without a store or a network service there is
// nothing to do, and it returns quietly.
void refreshHeldClassSets(AppRoot& root) {
    tv::StoreProvider* stores = root.runtime.services().stores;
    tv::Http* http = root.runtime.services().http;
    if (!stores || !http) return;
    // Holds both together on the heap, because the client's replies come back to it after this
    // function has returned. As locals they would already be gone. The empty owner below fits
    // this: no panel stands behind these requests.
    struct Refresh {
        ClassSetClient client;
        ClassSetShelf shelf;
    };
    auto refresh =
        std::make_shared<Refresh>(Refresh{ClassSetClient(*http, TAVORA_ACCOUNT_SERVER),
                                          ClassSetShelf(stores->open(kClassSetStoreName))});
    // Kept until the last set has been answered.
    refreshClassSets(refresh->client, refresh->shelf, {}, [refresh] {});
}

// The shared_ptr has to exist before build() asks for an owner. After that the parent container
// keeps the panel alive until the close button removes it.
void openClassSets(AppRoot& root, tv::Container& panel) {
    auto sets = std::make_shared<ClassSetsPanel>(root, panel);
    panel.addChild(sets);
    sets->build();
}

}  // namespace tavora
