/*
 * Keeps a map of secrets in memory and mirrors it to a text file. The constructor reads the file
 * once, and after that get() answers from the map alone. A set(), or a remove() that erased
 * something, changes the map first and then has save() write the whole map out again. So when
 * saving fails, the map already holds the change although the file does not.
 */
#include "platform/sdl/store/Credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/UrlCoding.h"

namespace tv {

namespace fs = std::filesystem;

// One secret a line, "key=secret", both percent-encoded so that any byte survives.
FileCredentials::FileCredentials(std::string path) : path_(std::move(path)) { load(); }

void FileCredentials::load() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;
    // A file somebody made readable by others is taken back to owner-only first.
    if ((st.st_mode & 0077) != 0) ::chmod(path_.c_str(), 0600);
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        // A line with no '=' or with nothing before it is skipped, and the lines after it still
        // load.
        if (eq == std::string::npos || eq == 0) continue;
        secrets_[percentDecode(line.substr(0, eq))] = percentDecode(line.substr(eq + 1));
    }
}

bool FileCredentials::save() {
    std::error_code ec;
    fs::path target(path_);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return false;
    }
    std::string body;
    for (auto& [key, secret] : secrets_)
        body += percentEncode(key) + "=" + percentEncode(secret) + "\n";

    // The temporary file lies in the target's own folder, because rename() replaces a file
    // atomically only within one file system.
    std::string tmp = path_ + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());  // created with mode 0600
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    // write() may take fewer bytes than asked, so each round goes on from what is done.
    for (std::size_t done = 0; ok && done < body.size();) {
        ssize_t n = ::write(fd, body.data() + done, body.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that the final name does not come to point at
    // unwritten contents. `ok` stands last here and below so that both calls run even after a
    // failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        std::fprintf(stderr, "credentials: cannot save %s\n", path_.c_str());
    }
    return ok;
}

bool FileCredentials::set(const std::string& key, const std::string& secret) {
    MemoryCredentials::set(key, secret);
    return save();
}

void FileCredentials::remove(const std::string& key) {
    if (secrets_.erase(key)) save();
}

std::optional<std::string> MemoryCredentials::get(const std::string& key) {
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentials::set(const std::string& key, const std::string& secret) {
    secrets_[key] = secret;
    return true;
}

}  // namespace tv
