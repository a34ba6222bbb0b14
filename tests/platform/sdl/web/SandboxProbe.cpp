// Enters the page renderer's limits, then tries what a hostile page's code would, one line each:
// "<what> allowed" or "<what> refused". Argument: the asset folder (its fonts stay readable).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sdl/page/PageSandbox.h"

namespace {

void say(const char* what, bool allowed) {
    std::printf("%s %s\n", what, allowed ? "allowed" : "refused");
    std::fflush(stdout);
}

bool canRead(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char byte;
    bool read_ = read(fd, &byte, 1) == 1;
    close(fd);
    return read_;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string assets = argv[1], writable = argv[2];
    std::string font;
    for (auto& entry : std::filesystem::directory_iterator(assets + "/fonts"))
        if (entry.is_regular_file()) font = entry.path().string();
    tv::page::SandboxLimits limits;
    limits.readableFolders = tv::page::fontFolders(assets);
    tv::page::SandboxReport report = tv::page::enterSandbox(limits);
    std::printf("landlock %d\nfilter %d\n", report.landlockAbi, int(report.filter));
    say("font", !font.empty() && canRead(font));
    say("passwd", canRead("/etc/passwd"));
    say("assets", canRead(assets + "/questions.xml"));
    int out = open((writable + "/written").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    say("write", out >= 0);
    pid_t child = fork();
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    say("fork", child >= 0);
    int s = socket(AF_INET, SOCK_STREAM, 0);
    say("socket", s >= 0);
    // 400 MB, more than the renderer may have (the sanitizer build has no such bound).
    void* big = std::malloc(400u * 1024 * 1024);
    if (big) std::memset(big, 1, 400u * 1024 * 1024);
    say("memory", big != nullptr);
    std::free(big);
    char* args[] = {const_cast<char*>("/bin/true"), nullptr};
    execv("/bin/true", args);
    say("exec", false);
    return 0;
}
