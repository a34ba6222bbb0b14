#pragma once
#include <optional>
#include <string>

#include "platform/core/Scheduler.h"

namespace tv {

// The playing time of an Ogg Vorbis file (libvorbisfile); nullopt for anything else.
std::optional<Millis> oggFileDurationMs(const std::string& path);

}  // namespace tv
