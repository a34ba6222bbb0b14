#pragma once
// The settings panel of the home screen: tutorial on or off, questions in number order, mixed
// up or with the sentences missed lately first, whose sentences (the game's, the family's own or
// both), the minutes each question may take, and three
// helps that can each be turned off (a speaker that says the sentence again, tiles that say
// their word, a progress page for parents). Choices are pending (and kept in the store as they
// are made) until Save puts them in force for the next round.
#include <memory>
#include <string>

#include "own/OwnRound.h"
#include "platform/core/Clip.h"
#include "platform/core/TextBox.h"

namespace tv {
class AssetLibrary;
}

namespace tavora {

class AppRoot;

// Seconds per question for the minutes typed: 60 for nothing, 0 or anything that is not a
// whole number; otherwise the minutes times 60.
int timerSetFromMinutes(const std::string& typed);
// The minutes of a stored timerSet as the panel shows them: seconds divided by 60, in decimal
// with no trailing zeros (60 shows "1", 90 shows "1.5").
std::string minutesOf(int timerSet);

class SettingsPanel : public tv::Clip {
  public:
    static constexpr std::size_t kMinutesDigits = 2;  // up to 99 minutes a question

    SettingsPanel(AppRoot& root, const tv::AssetLibrary& assets);

    // Pending choices, mirrored into the store keys of the same names.
    bool tmptrainingFlag = false;
    bool tmprendomFlag = false;
    std::string txtchange = "1";
    bool tmpmissedFirstFlag = false;
    bool tmpspeakerFlag = true;
    bool tmptileWordsFlag = true;
    bool tmpprogressFlag = true;
    SentenceSet tmpsentenceSet = SentenceSet::Tavoras;

    // Shows the panel with the settings in force (the pending choices are kept as they are).
    void open();
    // The radio ticks of the settings in force.
    void showSettingsInForce();
    // The family's sentences were added or deleted behind the panel: "Ours" and "Both" are
    // offered again by their count.
    void ownSentencesChanged();
    // Puts the pending choices in force, draws the order again and closes the panel.
    void save();

  private:
    void build(const tv::AssetLibrary& assets);
    void readPendingChoices();
    void connectControls();
    void chooseTraining(bool trainingOff);
    void chooseOrder(bool shuffled, bool missedFirst = false);
    void toggle(const char* checkName, bool& pending, const char* pendingKey);
    void buildOrderRow(const tv::AssetLibrary& assets, double left, double top, double width);
    void buildSentencesRow(const tv::AssetLibrary& assets, double left, double top, double width);
    void chooseSentences(SentenceSet set);
    void showSentenceSet(SentenceSet set);
    void buildHelpRows(const tv::AssetLibrary& assets, double left, double top, double width);
    void readPendingAdditions();
    void saveAdditions();
    void minutesTyped(tv::TextBox& box);
    void stepMinutes(int by);
    tv::TextBox* minutesField() const;

    AppRoot& root_;
    std::string shownMinutes_;    // what the field showed when the panel opened
    bool replaceOnType_ = false;  // the first key after opening replaces the shown minutes
    bool ownOffered_ = false;     // enough of the family's own sentences for "Ours" and "Both"
};

}  // namespace tavora
