/*
 * Takes a server from its settings to a clean stop: finds the database path, fits the connection
 * limit to the open-file limit, binds, and serves until a stop signal. The stop signals are
 * blocked before other threads exist and collected by one waiting thread, which then asks the HTTP
 * server to drain. A failure to bind or to find a path is written to the caller's error stream and
 * comes back as 0 or an empty path, which leaves the exit code to the caller.
 */
#include "server/common/HttpRunner.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <thread>

#include "server/common/HttpServer.h"

namespace tavora::server {

// HttpServer::bind reports a host that does not resolve as address_not_available too, so that
// branch also covers a mistyped name.
int bind_or_explain(HttpServer& http, const ListenAddress& at, const std::string& program,
                    std::ostream& err) {
    std::error_code error;
    const int port = http.bind(at.host, at.port, error);
    if (port > 0) return port;
    err << program << ": cannot listen on " << authority(at.host, at.port) << ": ";
    if (error == std::errc::address_in_use)
        err << "the port is already in use (is another server running?)";
    else if (error == std::errc::permission_denied)
        err << "permission denied (ports below 1024 need special rights)";
    else if (error == std::errc::address_not_available)
        err << "the address is not available";
    else
        err << error.message();
    err << '\n';
    return 0;
}

// New threads inherit the signal mask, and HttpServer's constructor already starts its worker
// pool. A thread started before this call could take SIGTERM and end the process with no drain.
void block_stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int serve_until_stopped(HttpServer& http, const std::string& base_url, std::ostream& out) {
    // The stop signals stay blocked in every thread; this one waits for them.
    std::atomic<bool> signalled{false};
    std::thread stopper([&http, &signalled] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        int signal_number = 0;
        sigwait(&set, &signal_number);
        // Set before stop(), so that the flag is already true when run() returns because of a
        // signal.
        signalled = true;
        http.stop();
    });
    out << "listening on " << base_url << std::endl;
    http.run();
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the waiting thread
    stopper.join();
    return 0;
}

void fit_connection_limit(HttpLimits& limits, const std::string& program, std::ostream& err) {
    // Files the server needs besides its connections: the database, its journal, the log ...
    constexpr rlim_t kOtherFiles = 64;
    // Without a file limit worth the name, about 850 MiB of idle connections.
    constexpr std::size_t kMostByDefault = 65536;
    constexpr std::size_t kWithoutALimit = 4096;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        if (limits.max_connections == 0) limits.max_connections = kWithoutALimit;
        return;
    }
    // A process may raise its soft limit to the hard one without special rights. The second
    // getrlimit reads what is in force, whether or not the raise worked.
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    // A file limit of 1024 leaves room for 1024 - 64 = 960 connections. At 128 or below half is
    // kept instead, so 100 gives 50 and the subtraction cannot wrap around.
    std::size_t room = kMostByDefault;
    if (files.rlim_cur != RLIM_INFINITY)
        room = files.rlim_cur > kOtherFiles * 2
                   ? static_cast<std::size_t>(files.rlim_cur - kOtherFiles)
                   : static_cast<std::size_t>(files.rlim_cur / 2);
    if (limits.max_connections == 0) {
        limits.max_connections = std::min(room, kMostByDefault);
        return;
    }
    if (limits.max_connections <= room) return;
    err << program << ": at most " << room << " connections (not " << limits.max_connections
        << "): the open-file limit is " << files.rlim_cur << '\n';
    limits.max_connections = room;
}

std::string resolve_database_path(const ServerOptions& options, const std::string& default_db_name,
                                  const std::string& program, std::ostream& err) {
    if (!options.db_path.empty()) return options.db_path;
    const std::string path = default_data_file(default_db_name);
    if (path.empty()) {
        err << program << ": no data folder is known (HOME is not set); give --db PATH\n";
        return {};
    }
    std::error_code ec;
    // A folder that exists already is no error here.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        err << program << ": cannot create the data folder for " << path << ": " << ec.message()
            << '\n';
        return {};
    }
    return path;
}

}  // namespace tavora::server
