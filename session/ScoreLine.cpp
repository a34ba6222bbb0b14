/*
 * Formats the two counters kept on the root and hands the text to the on-screen box, quietly doing
 * nothing while that box is absent.
 */
#include "session/ScoreLine.h"

#include "app/AppRoot.h"
#include "platform/core/TextBox.h"

namespace tavora {

std::string scoreLineText(const AppRoot& root) {
    return std::to_string(root.countScore) + " / " + std::to_string(root.perCategaryScore);
}

void writeScoreLine(AppRoot& root) {
    if (auto* line = root.itemAs<tv::TextBox>("perCategaryScoreTxt"))
        line->setText(scoreLineText(root));
}

}  // namespace tavora
