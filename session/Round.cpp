// The round: question order, Play and skip, score line, play-time clock, result.
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "exercise/QuestionCatalogue.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "session/PlayTimeClock.h"
#include "session/PrepareAhead.h"
#include "session/ResultScreen.h"
#include "session/RoundHistory.h"
#include "session/RoundOrder.h"
#include "session/ScoreLine.h"
#include "session/WinLose.h"

namespace tavora {

void drawQuestionOrder(AppRoot& root) {
    // What was missed lately names the game's sentences only: a round of the family's own has
    // nothing to bring to the front.
    const bool allOwn = root.ownRound && root.ownRound->questions.size() ==
                                             static_cast<std::size_t>(root.perCategaryScore);
    if (!root.rendomflag) {
        drawNumberOrder(root);
        return;
    }
    tv::Random* random = root.runtime.services().random;
    auto uniform = [random] { return random ? random->next() : 0.0; };
    if (root.missedFirstFlag && !allOwn)
        drawMissedFirstOrder(root, uniform, missedLately(root));
    else
        drawShuffledOrder(root, uniform);
}

// Either button may be absent. A home screen without the tutorial still gets its Play, and
// ply_click then starts the round directly.
void wirePlayAndSkip(AppRoot& root, tv::Container& home) {
    if (auto* play = home.getChildByName("playBtn")) setClick(*play, [&root] { ply_click(root); });
    if (auto* training = home.getChildByName("mainTrainingMc"))
        if (auto* container = dynamic_cast<tv::Container*>(training))
            if (auto* skip = container->getChildByName("skipBtn"))
                setClick(*skip, [&root] { skipBtnClick1(root); });
}

// questionNumber is the question's own number, not its place in the round, so the start is
// recognised by comparing labels.
void enterQuestionPosition(AppRoot& root, int questionNumber) {
    prepareRoundAhead(root, questionNumber);
    writeScoreLine(root);
    // The play-time clock covers the whole round: it starts at the round's first question,
    // whatever its number.
    if (questionLabel(questionNumber) == root.firstQuestionLabel()) startPlayTimeClock(root);
}

void registerSessionAssets(AppRoot& root, tv::AssetLibrary& assets) {
    registerWinLose(root, assets);
    registerResultScreen(root, assets);
}

}  // namespace tavora
