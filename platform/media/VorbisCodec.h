#pragma once
// Ogg Vorbis in memory: a recorded voice encoded for keeping, and decoded again where the
// platform cannot decode it itself (and for measuring the narration files).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Bytes.h"

namespace tv {

// Mono samples in -1..1 as an Ogg Vorbis stream of good quality for a voice; nullopt when the
// encoder refuses the rate.
std::optional<Bytes> encodeVorbis(const std::vector<float>& mono, int sampleRate);

struct DecodedSound {
    std::vector<float> mono;  // channels mixed down
    int sampleRate = 0;
};

// nullopt for bytes that are not a whole Ogg Vorbis stream.
std::optional<DecodedSound> decodeVorbis(const Bytes& ogg);

// The playing time in milliseconds from the stream's headers and last page, without decoding;
// nullopt for bytes that are not Ogg Vorbis.
std::optional<std::int64_t> vorbisDurationMs(const Bytes& ogg);

}  // namespace tv
