#include "server/common/HttpRunner.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <thread>

namespace tavora::server {

void install_access_log(httplib::Server& http, AccessLog& log) {
    http.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
        log.write(
            access_log_line(req.remote_addr, req.method, req.target, res.status, res.body.size()));
    });
}

int bind_or_explain(httplib::Server& http, const ListenAddress& at, const std::string& program,
                    std::ostream& err) {
    // The library's default also sets SO_REUSEPORT, which would let a second
    // server share a port that is in use; a quick restart needs SO_REUSEADDR only.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    errno = 0;
    int port = at.port;
    bool bound = false;
    if (at.port == 0) {
        port = http.bind_to_any_port(at.host);
        bound = port > 0;
    } else {
        bound = http.bind_to_port(at.host, at.port);
    }
    if (bound) return port;
    const int reason = errno;
    err << program << ": cannot listen on " << authority(at.host, at.port) << ": ";
    if (reason == EADDRINUSE)
        err << "the port is already in use (is another server running?)";
    else if (reason == EACCES)
        err << "permission denied (ports below 1024 need special rights)";
    else if (reason != 0)
        err << std::strerror(reason);
    else
        err << "the address is not available";
    err << '\n';
    return 0;
}

void block_stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int serve_until_stopped(httplib::Server& http, const std::string& base_url, std::ostream& out) {
    // The stop signals stay blocked in every thread; this one waits for them.
    std::atomic<bool> signalled{false};
    std::thread stopper([&http, &signalled] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        int signal_number = 0;
        sigwait(&set, &signal_number);
        signalled = true;
        http.stop();
    });
    out << "listening on " << base_url << std::endl;
    const bool ok = http.listen_after_bind();
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);  // wakes the waiting thread
    stopper.join();
    return ok ? 0 : 1;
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
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        err << program << ": cannot create the data folder for " << path << ": " << ec.message()
            << '\n';
        return {};
    }
    return path;
}

}  // namespace tavora::server
