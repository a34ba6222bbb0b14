#pragma once
// A reply's body that is sent from an open file as the client takes it, a piece at a time, so
// that a large file is never held in memory whole, however many clients ask for it at once.

#include <cstddef>
#include <cstdint>

namespace tavora::server {

class FileBody {
  public:
    // Takes the descriptor (closed with the body); size: the bytes to send from its start.
    FileBody(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileBody();
    FileBody(const FileBody&) = delete;
    FileBody& operator=(const FileBody&) = delete;

    std::uint64_t size() const { return size_; }
    // Up to room bytes from offset; how many were read (0 at the end, or when the file shrank).
    std::size_t read(std::uint64_t offset, char* into, std::size_t room) const;

  private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace tavora::server
