#include "server/common/FileBody.h"

#include <unistd.h>

#include <algorithm>

namespace tavora::server {

FileBody::~FileBody() { ::close(fd_); }

std::size_t FileBody::read(std::uint64_t offset, char* into, std::size_t room) const {
    if (offset >= size_) return 0;
    room = static_cast<std::size_t>(std::min<std::uint64_t>(room, size_ - offset));
    std::size_t done = 0;
    while (done < room) {
        const auto n = ::pread(fd_, into + done, room - done, static_cast<off_t>(offset + done));
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace tavora::server
