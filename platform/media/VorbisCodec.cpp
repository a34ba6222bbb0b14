/*
 * Turns mono samples into an Ogg Vorbis stream in memory and back, with libvorbis doing the
 * coding. Encoding passes through three layers: samples become blocks, blocks become packets, and
 * packets gather into pages appended to the output. Decoding and measuring go through vorbisfile,
 * which reads the bytes by callbacks over a MemoryReader as it would a file. Failures come back as
 * nullopt.
 */
#include "platform/media/VorbisCodec.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tv {

namespace {

constexpr float kVoiceQuality = 0.4f;  // about 64 kbit/s at 44.1 kHz mono: clear speech
constexpr int kBlock = 1024;

void append(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state, cleared in the order libvorbis asks for whatever way we leave.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once the matching init calls have run, so the destructor clears just what exists when
    // the encoder refuses the rate and we leave early.
    bool analysis = false, streaming = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streaming) ogg_stream_clear(&stream);
        if (analysis) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Empties what the analysis has ready after a write. There may be no full block yet, and pages
// come out only as they fill, so some sound may stay behind for a later call.
void drain(Encoder& e, Bytes& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page) > 0) append(out, page);
        }
    }
}

struct MemoryReader {
    const Bytes& bytes;
    std::size_t at = 0;
};

// Works as fread does: it returns whole items, not bytes, and 0 at the end. With 500 bytes left, a
// request for 2048 items of size 1 copies 500 and returns 500.
std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& r = *static_cast<MemoryReader*>(source);
    std::size_t n = std::min(size * count, r.bytes.size() - r.at);
    if (n > 0) std::memcpy(out, r.bytes.data() + r.at, n);  // data() may be null when empty
    r.at += n;
    return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(r.at)
                                            : ogg_int64_t(r.bytes.size());
    ogg_int64_t to = base + offset;
    // The end itself is a valid place, since vorbisfile seeks there to learn the length; a refused
    // seek leaves the position as it was.
    if (to < 0 || to > ogg_int64_t(r.bytes.size())) return -1;
    r.at = std::size_t(to);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->at); }

// Opens a stream over bytes that outlive it.
bool openMemory(OggVorbis_File& file, MemoryReader& reader) {
    // No close callback: the bytes belong to the caller, and ov_clear() then frees only
    // vorbisfile's own state.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    return ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) == 0;
}

}  // namespace

std::optional<Bytes> encodeVorbis(const std::vector<float>& mono, int sampleRate) {
    Encoder e;
    if (sampleRate <= 0 || vorbis_encode_init_vbr(&e.info, 1, sampleRate, kVoiceQuality) != 0)
        return std::nullopt;
    vorbis_comment_add_tag(&e.comment, "ENCODER", "Tavora");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.analysis = true;
    ogg_stream_init(&e.stream, 1);
    e.streaming = true;

    Bytes out;
    ogg_packet header, comments, codebooks;
    // A Vorbis stream must begin with these three packets in this order, or a decoder cannot set
    // itself up.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) > 0) append(out, page);  // audio starts a new page

    for (std::size_t at = 0; at < mono.size(); at += kBlock) {
        int n = int(std::min<std::size_t>(kBlock, mono.size() - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, n);
        std::copy_n(mono.data() + at, n, buffer[0]);
        vorbis_analysis_wrote(&e.dsp, n);
        drain(e, out);
    }
    // Without this the encoder would hold back its last samples, waiting for more to overlap them
    // with.
    vorbis_analysis_wrote(&e.dsp, 0);  // the end of the stream
    drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) > 0) append(out, page);
    return out;
}

std::optional<std::int64_t> vorbisDurationMs(const Bytes& ogg) {
    MemoryReader reader{ogg};
    OggVorbis_File file;
    if (!openMemory(file, reader)) return std::nullopt;
    std::optional<std::int64_t> ms;
    const vorbis_info* info = ov_info(&file, -1);
    ogg_int64_t samples = ov_pcm_total(&file, -1);
    // 66150 samples at 44100 Hz give 1500 ms; a negative total is vorbisfile's error code and
    // leaves the answer empty.
    if (info && info->rate > 0 && samples >= 0) ms = samples * 1000 / info->rate;
    ov_clear(&file);
    return ms;
}

std::optional<DecodedSound> decodeVorbis(const Bytes& ogg) {
    MemoryReader reader{ogg};
    OggVorbis_File file;
    if (!openMemory(file, reader)) return std::nullopt;
    DecodedSound out;
    const vorbis_info* info = ov_info(&file, -1);
    int channels = info ? info->channels : 0;
    out.sampleRate = info ? int(info->rate) : 0;
    bool whole = channels > 0 && out.sampleRate > 0;
    while (whole) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&file, &pcm, 4096, &section);
        // The end of the stream is the one way out of the loop that keeps the sound.
        if (n == 0) break;
        if (n < 0) {  // a hole in the stream: damaged
            whole = false;
            break;
        }
        for (long i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += pcm[c][i];
            // The average keeps the mix in the range of its channels: 0.5 and 0.1 give 0.3.
            out.mono.push_back(sum / float(channels));
        }
    }
    ov_clear(&file);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace tv
