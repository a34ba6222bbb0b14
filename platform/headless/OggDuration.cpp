/*
 * Works out a file's playing time from its sample count and rate: 66150 samples at 44100 Hz give
 * 1500 ms.
 */
#include "platform/headless/OggDuration.h"

#include <vorbis/vorbisfile.h>

namespace tv {

std::optional<Millis> oggFileDurationMs(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
    std::optional<Millis> ms;
    const vorbis_info* info = ov_info(&file, -1);
    ogg_int64_t samples = ov_pcm_total(&file, -1);
    // A stream that cannot be seeked has a negative total and gives no duration.
    if (info && info->rate > 0 && samples >= 0)
        ms = static_cast<Millis>(samples * 1000 / info->rate);
    ov_clear(&file);
    return ms;
}

}  // namespace tv
