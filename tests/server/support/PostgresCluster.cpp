/*
 * Runs a throwaway PostgreSQL server for the tests: it finds the installed programs, creates a
 * cluster in a temporary folder, starts postgres on a loopback port and waits until it answers.
 * The first call of shared() does this once; later calls return the same cluster, or null if the
 * start failed. start() reports a failure as text, and an empty string means success. Tests then
 * get databases of their own from new_database(), and the destructor stops the server and removes
 * the folder.
 */
#include "support/PostgresCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace tavora::server::testing {

namespace {

constexpr const char* kSuperuser = "tavora";

std::string find_bin_folder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string best;
    // With the error code a missing folder gives an empty loop and so an empty result, which
    // callers read as "not installed". Paths are compared as strings: of 14 and 16, 16 wins.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto candidate = entry.path() / "bin";
        if (fs::exists(candidate / "initdb") && candidate.string() > best)
            best = candidate.string();
    }
    return best;
}

// Binding to port 0 lets the system choose, and getsockname() tells which port it was; 0 is
// returned if that fails. Nothing holds the port once the socket is closed, so start() asks for it
// just before use, after initdb.
int free_port() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(sock);
    return port;
}

// Starts the program as the cluster's user, with its output in the log file; the child quits
// when this process ends.
pid_t spawn(const std::vector<std::string>& args, const std::string& log, bool switch_user,
            uid_t uid, gid_t gid) {
    // The pointers refer to the strings in args, which must outlive the exec. The array is built
    // before fork() because allocating in the child can deadlock if another thread held the heap
    // lock.
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    // The group goes first: after setuid() the process no longer has the right to change it.
    if (switch_user && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    prctl(PR_SET_PDEATHSIG, SIGQUIT);  // after setuid, which would clear it
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test program, which would
    // otherwise run or be flushed twice.
    _exit(127);
}

int wait_exit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Death by a signal gives -1, outside the exit codes 0 to 255, so a caller that tests for 0
    // sees it as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string reason_holder;

}  // namespace

PostgresCluster* PostgresCluster::shared() {
    static std::unique_ptr<PostgresCluster> cluster = [] {
        std::unique_ptr<PostgresCluster> made(new PostgresCluster());
        reason_holder = made->start();
        // Dropping the object runs the destructor, which also stops a server that is still
        // starting after the deadline.
        if (!reason_holder.empty()) made.reset();
        return made;
    }();
    return cluster.get();
}

// Empty until shared() has run, and also after a successful start.
const std::string& PostgresCluster::unavailable_reason() { return reason_holder; }

bool PostgresCluster::installed() { return !find_bin_folder().empty(); }

std::string PostgresCluster::start() {
    bin_ = find_bin_folder();
    if (bin_.empty()) return "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
    // PostgreSQL refuses to run as root, so its programs are started under another account.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr) user = getpwnam("nobody");
        if (user == nullptr) return "running as root and no unprivileged user to run PostgreSQL";
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        switch_user_ = true;
    }
    // Under root the folder must be reachable by the other user, which a private TMPDIR is not.
    const std::filesystem::path base =
        switch_user_ ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tavora-postgres-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return "mkdtemp failed";
    folder_ = pattern;
    // mkdtemp() makes the folder for its creator alone (mode 0700), so the other user could not
    // enter it without this.
    if (switch_user_ && chown(folder_.c_str(), uid_, gid_) != 0)
        return "cannot hand the folder over";
    const std::string data = folder_ + "/data";
    const std::string log = folder_ + "/postgres.log";
    const int initdb = wait_exit(spawn({bin_ + "/initdb", "-D", data, "-U", kSuperuser,
                                        "--auth=trust", "-E", "UTF8", "--no-locale", "--no-sync"},
                                       log, switch_user_, uid_, gid_));
    if (initdb != 0) return "initdb failed, see " + log;
    port_ = free_port();
    // Speed over safety: the cluster lives as long as one test program.
    postgres_ = spawn({bin_ + "/postgres", "-D", data, "-p", std::to_string(port_), "-k", folder_,
                       "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                       "full_page_writes=off", "-c", "max_connections=300"},
                      log, switch_user_, uid_, gid_);
    const std::string ping = "postgresql://" + std::string(kSuperuser) +
                             "@127.0.0.1:" + std::to_string(port_) + "/postgres?connect_timeout=2";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PQping(ping.c_str()) != PQPING_OK) {
        int status = 0;
        if (waitpid(postgres_, &status, WNOHANG) == postgres_) {
            // The process has been reaped and its number may be reused; -1 keeps the destructor
            // from signalling a stranger.
            postgres_ = -1;
            return "postgres ended at start, see " + log;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return "postgres did not start, see " + log;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

PostgresCluster::~PostgresCluster() {
    if (postgres_ > 0) {
        // SIGQUIT makes postgres stop at once without writing its data out, which is enough for
        // files about to be deleted. The wait that follows keeps it from writing into the folder
        // during the removal.
        kill(postgres_, SIGQUIT);
        wait_exit(postgres_);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresCluster::new_database() {
    const std::string base =
        "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(port_) + "/";
    // The process number and the counter give names such as t4711_1, then t4711_2. They hold only
    // lower-case letters, digits and underscores, so the SQL needs no quotes.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    // A failed connection ends here too: PQexec then gives no good result and the status is not
    // PGRES_COMMAND_OK.
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    // Copied now, because PQfinish() frees the message along with the connection.
    const std::string error = PQerrorMessage(admin);
    PQclear(result);
    PQfinish(admin);
    if (!made) throw std::runtime_error("CREATE DATABASE failed: " + error);
    return base + name;
}

}  // namespace tavora::server::testing
