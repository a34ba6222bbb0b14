/*
 * Drives the game through its own screens to the point where a test of the family's sentences
 * begins, and reaches past them to the store when a test needs sentences that are already there.
 * SetUp must have opened the settings panel before openList can answer the sum question, and
 * fillEditor expects an editor that was just opened. Sentences written by keep and keepPhoto are
 * read back by stored through the same store name the game uses.
 */
#include "OwnScreens.h"

#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "own/PictureLibrary.h"

namespace tavora::testing {

void OwnScreens::SetUp() {
    g.toHome();
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
}

void OwnScreens::openList(bool rightSum) {
    ASSERT_TRUE(ok(g.h.tap("ownSentencesBtn")));
    // The numbers differ from one opening to the next as far as this helper cares, so they are
    // read off the screen. An absent label counts as 0, which keeps stoi from throwing.
    const int sum = std::stoi(g.h.text("gateNumber1").value_or("0")) +
                    std::stoi(g.h.text("gateNumber2").value_or("0"));
    ASSERT_TRUE(ok(g.h.type(std::to_string(rightSum ? sum : sum + 1))));
    ASSERT_TRUE(ok(g.h.tap("gateOkBtn")));
}

std::vector<OwnSentence> OwnScreens::stored() {
    return OwnStore(g.h.runtime().services().stores->open(kOwnStoreName)).loadAll();
}

namespace {
void saveWhole(tv::Harness& h, OwnSentence s) {
    // The board is laid out before saving; a text that cannot be laid out fails here, with the
    // text in the message.
    ASSERT_TRUE(layOutBoard(s)) << s.text;
    ASSERT_EQ(OwnStore(h.runtime().services().stores->open(kOwnStoreName)).save(s),
              OwnStoreResult::Saved);
}
}  // namespace

void OwnScreens::keep(const std::string& text, const std::string& picture) {
    OwnSentence s;
    s.text = text;
    const LibraryPicture* p = libraryPicture(picture);
    ASSERT_TRUE(p);
    s.picture = {p->image, {}, p->subject};
    saveWhole(g.h, std::move(s));
}

void OwnScreens::keepPhoto(const std::string& text, const std::string& photo,
                           const std::string& ogg) {
    OwnSentence s;
    s.text = text;
    s.picture = {"", photo, {200, 40, 200, 180}};
    s.voice = {VoiceKind::Recording, ogg};
    saveWhole(g.h, std::move(s));
}

void OwnScreens::showPictureCard(const std::string& picture) {
    // Stops at the card or after ten turns, so an unknown picture name cannot loop for ever.
    for (int turns = 0; !g.h.find("ownPicture_" + picture) && turns < 10; ++turns)
        ASSERT_TRUE(ok(g.h.tap("ownPicturesOn")));
}

void OwnScreens::fillEditor(const std::string& text, const std::string& picture) {
    ASSERT_TRUE(ok(g.h.type(text)));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    showPictureCard(picture);
    ASSERT_TRUE(ok(g.h.tap("ownPicture_" + picture)));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownVoiceSpeech")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
}

}  // namespace tavora::testing
