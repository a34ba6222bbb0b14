/*
 * Feeds silence through the whole libvorbisenc chain in one call. Three header packets are written
 * first, then blocks of zeroed samples become packets, and the packets are gathered into pages on
 * disk. The last page carries the total sample count, from which a reader can work out the length.
 */
#pragma once
// A real Ogg Vorbis file of silence: `samples` frames at `rate`, encoded with libvorbisenc.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tvtest {

// Returns false if the encoder refuses the rate or the file can't be opened. The directory must
// already exist.
inline bool writeVorbis(const std::string& path, long rate, long samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    // With flush the remaining packets go out even on a part-filled page; without it only pages
    // that are ready are written.
    auto writePages = [&](bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            std::fwrite(page.header, 1, std::size_t(page.header_len), out);
            std::fwrite(page.body, 1, std::size_t(page.body_len), out);
        }
    };
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // Vorbis audio must begin on a fresh page after the headers.
    writePages(true);
    for (long done = 0;;) {
        // 55125 samples give 53 blocks of 1024, one of 853 and a final round with n at 0, which
        // brings out the last packets.
        long n = std::min(1024L, samples - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (long i = 0; i < n; ++i) buffer[0][i] = 0;
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 ends the stream
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
        if (n == 0) break;
    }
    writePages(true);
    std::fclose(out);
    // Torn down in reverse order, since the block and the encoder state refer to what was set up
    // before them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace tvtest
