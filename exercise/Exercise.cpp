// The 30 question screens, their answer animations and the clock face.
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "exercise/AnswerAnimations.h"
#include "exercise/QuestionScreen.h"

namespace tavora {

void registerExerciseAssets(AppRoot& root, tv::AssetLibrary& assets) {
    registerAnswerAnimations(&root, assets);
    registerQuestionScreens(root, assets);
}

}  // namespace tavora
