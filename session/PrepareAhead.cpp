#include "session/PrepareAhead.h"

#include "app/AppRoot.h"
#include "exercise/AnswerAnimations.h"
#include "exercise/AnswerKinds.h"
#include "exercise/QuestionCatalogue.h"
#include "exercise/QuestionScreen.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "session/Training.h"

namespace tavora {

namespace {

// A board's picture and sentence first, then its slots and tiles: what its first frames need.
tv::AssetWindow boardAssets(const QuestionData& board) {
    tv::AssetWindow out;
    if (!board.scene.empty()) out.image(board.scene);  // a photo is none of the folder's
    // An own sentence's tiles, slots and voice are made at run time, not read from the folder.
    if (board.ownSentence) return out;
    out.sound(board.sentenceSound());
    for (const SlotData& s : board.slots) out.image(s.name);
    for (const TileData& t : board.tiles) out.image(t.name);
    return out;
}

tv::AssetWindow resultAssets() {
    tv::AssetWindow out;
    for (const char* image :
         {"bg_result", "stars_empty", "stars_full", "win_confetti", "win_character",
          "lose_character", "btn_replay", "btn_rate", "btn_share_fb", "btn_share_tw"})
        out.image(image);
    out.sound("BoyWin");
    out.sound("Claps");
    return out;
}

tv::AssetWindow tutorialAssets() {
    static const std::vector<QuestionData> boards = loadTrainingBoards();
    tv::AssetWindow out;
    for (const QuestionData& board : boards) out.append(boardAssets(board));
    out.image("hand_pointer");
    out.image("stars_full");  // the cheer
    return out;
}

// "qus7" as 7; 0 for any other label.
int questionOfLabel(const std::string& label) {
    if (label.rfind("qus", 0) != 0 || label.size() < 4) return 0;
    int n = 0;
    for (char c : label.substr(3)) {
        if (c < '0' || c > '9') return 0;
        // Builds the number digit by digit: "qus12" gives 1, then 1 * 10 + 2 = 12.
        n = n * 10 + (c - '0');
    }
    // A number above kQuestionCount becomes 0, which callers treat as no question; "qus0" ends up
    // the same way.
    return n <= kQuestionCount ? n : 0;
}

}  // namespace

tv::AssetWindow questionAssets(const QuestionData& question) {
    tv::AssetWindow out;
    // Every question screen's own (the first screens' package, let go with the first window).
    for (const char* image : {"bg_question", "clock_face", "clock_hand", "btn_speaker"})
        out.image(image);
    out.append(boardAssets(question));
    for (const char* sound : {"Velcro", "Clock", "WrongANS_Audio", "TmOver"}) out.sound(sound);
    if (!question.ownSentence)
        for (const TileData& t : question.tiles) out.sound(wordSound(t.word));
    for (const SpriteArt& art : answerKind(question.animationKind).sprites) out.image(art.image);
    out.sound(answerAnimationSound(question.animationKind));
    return out;
}

tv::AssetWindow roundWindow(const AppRoot& root, int onScreen) {
    if (onScreen == kOnResultScreen) return resultAssets();
    tv::AssetWindow out;
    std::string label;
    if (onScreen == 0) {
        if (!root.trainingFlag) out.append(tutorialAssets());  // the tutorial plays first
        label = root.firstQuestionLabel();
    } else {
        label = questionLabel(onScreen);
    }
    for (int shown = 0; shown <= kQuestionsAhead; ++shown) {
        if (label == "totalScore") {
            out.append(resultAssets());
            break;
        }
        const int n = questionOfLabel(label);
        const QuestionData* data = n ? roundQuestion(root, n) : nullptr;
        if (!data) break;
        out.append(questionAssets(*data));
        label = n < static_cast<int>(root.nextQusLable.size()) ? root.nextQusLable[n] : "";
    }
    return out;
}

void prepareRoundAhead(AppRoot& root, int onScreen) {
    // Without a preparation service the window is not even worked out.
    if (auto* preparation = root.runtime.services().preparation)
        preparation->keepReady(roundWindow(root, onScreen));
}

}  // namespace tavora
