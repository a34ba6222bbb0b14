#pragma once
// Runs a server binary as a child process, as scripts do: waits for its
// "listening on" line, keeps its standard error in a file, stops it with SIGTERM.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavora::server::testing {

class ServerProcess {
  public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                  std::string stderr_path);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The URL of the ready line, or nothing when the process ended (or stayed silent) first.
    std::optional<std::string> wait_until_ready(
        std::chrono::seconds patience = std::chrono::seconds(60));
    // The port of the ready line; 0 before it.
    int port() const { return port_; }
    // Waits for the process to end and returns its exit code (-1: killed by a signal or still
    // running).
    int wait_for_exit(std::chrono::seconds patience = std::chrono::seconds(60));
    // SIGTERM, then the exit code.
    int stop();
    // SIGKILL, as a crash or a power cut would end it; waits until it is gone.
    void kill_hard();
    std::string stdout_text() const { return stdout_text_; }
    pid_t pid() const { return pid_; }
    // The process's resident memory in KiB (VmRSS), 0 when it cannot be read.
    long resident_kib() const;
    std::string stderr_text() const;

  private:
    pid_t pid_ = -1;
    int stdout_fd_ = -1;
    std::string stdout_text_;
    std::string stderr_path_;
    int port_ = 0;
    std::optional<int> exit_code_;
};

}  // namespace tavora::server::testing
