#pragma once
// A throw-away PostgreSQL cluster for the tests: initdb and postgres from the system's
// PostgreSQL, in a temporary folder, on a free loopback port. It is started the first time
// a test asks for it and stopped when the test program ends (or dies: the server is told
// to quit when its parent goes). Under root it runs as the unprivileged "postgres" user
// (or "nobody"), since PostgreSQL refuses to run as root.

#include <sys/types.h>

#include <string>

namespace tavora::server::testing {

class PostgresCluster {
  public:
    // The cluster of this test program, started on first use; nothing when PostgreSQL is not
    // installed or cannot start (unavailable_reason() says why).
    static PostgresCluster* shared();
    static const std::string& unavailable_reason();
    // Whether PostgreSQL's programs are on this machine at all (when they are, a cluster that
    // does not start is a failure, not a reason to skip).
    static bool installed();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new, empty database, as a postgresql:// address.
    std::string new_database();
    int port() const { return port_; }

  private:
    PostgresCluster() = default;
    std::string start();  // "" when it runs, otherwise the reason

    std::string folder_;
    std::string bin_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool switch_user_ = false;
    pid_t postgres_ = -1;
    int port_ = 0;
    int databases_ = 0;
};

}  // namespace tavora::server::testing
