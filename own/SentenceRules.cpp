#include "own/SentenceRules.h"

#include "platform/core/FontAdvances.h"

namespace tavora {

std::optional<std::string> sentenceProblem(const std::string&, const tv::FontAdvances&) {
    return std::nullopt;
}

std::optional<std::string> sentenceProblem(const std::string&) { return std::nullopt; }

}  // namespace tavora
