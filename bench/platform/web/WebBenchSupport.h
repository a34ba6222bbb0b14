#pragma once
// What the web benchmarks share: pictures small on the wire and as large as wanted unpacked, and
// a measurement run in a process of its own.
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/WebView.h"

namespace tvbench {

// The views open no link outside themselves here.
struct NoLinks : tv::UrlOpener {
    bool open(const std::string&) override { return false; }
};

inline void appendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

inline void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian(png, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    appendBigEndian(png, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                             uInt(body.size()))));
}

// A grey PNG of w x h, compressed row by row: tiny on the wire, w * h * 4 bytes unpacked.
inline std::string greyPng(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n", header;
    appendBigEndian(header, w), appendBigEndian(header, h);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    z_stream z{};
    deflateInit(&z, 9);
    std::string row(1 + std::size_t(w) * 3, char(0x80)), compressed;
    row[0] = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (std::uint32_t y = 0; y <= h; ++y) {
        bool last = y == h;
        z.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = buffer.data(), z.avail_out = uInt(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

// A PNG of one pixel carrying a text chunk of `textBytes`: a picture whose header is tiny and
// whose bytes are not.
inline std::string pngWithText(std::size_t textBytes) {
    std::string png = greyPng(1, 1);
    std::string text = "Comment";
    text += '\0';
    text += std::string(textBytes, 't');
    std::string end = png.substr(png.size() - 12);  // IEND
    png.resize(png.size() - 12);
    appendChunk(png, "tEXt", text);
    return png + end;
}

// Runs `measure` in a child process, so that its peak memory is its own, and reads its result
// (a plain struct with an `outcome` text) back through a pipe.
template <typename Result>
Result inChild(const std::function<Result()>& measure) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Result r = measure();
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == sizeof r ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    if (got != sizeof r) std::snprintf(r.outcome, sizeof r.outcome, "the process died");
    return r;
}

}  // namespace tvbench
