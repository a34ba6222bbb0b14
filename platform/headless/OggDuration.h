#pragma once
#include <optional>
#include <string>

#include "platform/core/Scheduler.h"

namespace tv {

// The playing time of an Ogg Vorbis or Ogg Opus file, from its headers and the granule
// position of its last page; nullopt for anything else.
std::optional<Millis> oggDurationMs(const std::string& bytes);
std::optional<Millis> oggFileDurationMs(const std::string& path);

}  // namespace tv
