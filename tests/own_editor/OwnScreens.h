#pragma once
// The game at home with the settings panel open, and the way into "Our sentences" behind the
// sum question.
#include <string>
#include <vector>

#include "HomeGame.h"
#include "own/OwnSentence.h"

namespace tavora::testing {

class OwnScreens : public ::testing::Test {
  protected:
    void SetUp() override;
    // Opens the sum question from the panel's button and answers it (rightly unless told).
    void openList(bool rightSum = true);
    // What the device holds.
    std::vector<OwnSentence> stored();
    // Saves a sentence straight into the store, as an earlier visit would have left it.
    void keep(const std::string& text, const std::string& picture = "pic_dog");
    // The same with a photo (its bytes as given) and a recorded voice.
    void keepPhoto(const std::string& text, const std::string& photo, const std::string& ogg);
    // Adds a sentence through the editor: the typed text, a picture of the grid, the speech
    // engine and the surprise; stops at the last step without saving.
    void fillEditor(const std::string& text, const std::string& picture);
    // Taps the grid's page turns until the picture's card shows.
    void showPictureCard(const std::string& picture);

    HomeGame g;
};

}  // namespace tavora::testing
