/*
 * Forks and execs a binary with its standard output on a pipe and its standard error in a file,
 * then follows the child until it is reaped. wait_until_ready is the only reader of the pipe; it
 * collects the text and takes the port from it. exit_code_ is set once the child is reaped, and
 * from then on no method signals or waits for that pid, which the system may have given to another
 * process.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tavora::server::testing {

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                             std::string stderr_path)
    : stderr_path_(std::move(stderr_path)) {
    // Everything the child needs is prepared before fork: it only execs.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        const int err = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, STDERR_FILENO);
        close(pipe_fds[0]);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test program; the parent sees code 127.
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file after the child
    // ended.
    close(pipe_fds[1]);
    stdout_fd_ = pipe_fds[0];
}

ServerProcess::~ServerProcess() {
    if (!exit_code_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (stdout_fd_ >= 0) close(stdout_fd_);
}

std::optional<std::string> ServerProcess::wait_until_ready(std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        // Text already collected is searched before polling, so a line split over two reads is
        // joined, and a repeated call finds the same line again.
        const auto newline = stdout_text_.find('\n');
        if (newline != std::string::npos) {
            const std::string line = stdout_text_.substr(0, newline);
            const std::string prefix = "listening on ";
            if (line.rfind(prefix, 0) != 0) return std::nullopt;
            const std::string url = line.substr(prefix.size());
            port_ = std::stoi(url.substr(url.rfind(':') + 1));
            return url;
        }
        pollfd fd{stdout_fd_, POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char buffer[512];
            const auto n = read(stdout_fd_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;  // the process closed its output: it ended
            stdout_text_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return std::nullopt;
}

int ServerProcess::wait_for_exit(std::chrono::seconds patience) {
    if (exit_code_) return *exit_code_;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child runs, which lets the loop give up at the deadline.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return *exit_code_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

int ServerProcess::stop() {
    // A child still running after the default patience yields -1 and is left to the destructor's
    // SIGKILL.
    if (!exit_code_) kill(pid_, SIGTERM);
    return wait_for_exit();
}

void ServerProcess::kill_hard() {
    if (exit_code_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exit_code_ = -1;
}

long ServerProcess::resident_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    // From "VmRSS:   5120 kB", stol skips the blanks after the label and stops at the unit, giving
    // 5120.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string ServerProcess::stderr_text() const {
    std::ifstream in(stderr_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tavora::server::testing
