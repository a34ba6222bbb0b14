#pragma once
// The round's two reports (the score and the round's details) must not be lost to a server that
// is down, nor be saved twice. Each waits in the store until its server has answered it, and is
// sent again, oldest first, when a server answers again or the retry wait is over.
//
// At most once: before a report goes out it is marked as sent, and that mark is committed. A
// failure that shows the server never had it (no connection, or a 5xx answer: the servers commit
// before they answer "saved") puts it back to wait. Any other outcome ends it: an answer, a
// refusal, and also a reply lost after the request went out (a time-out, a broken connection, the
// app closed meanwhile). Such a report may have been saved, so it is never sent again.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"

namespace tavora {

class AppRoot;

class ReportQueue : public std::enable_shared_from_this<ReportQueue> {
  public:
    enum class Server { Account, Score };
    struct Report {
        Server server;
        std::string request;  // what follows the server's base address: page or method, query
        bool sent = false;    // handed to the network; its outcome not known yet
    };

    // The store key that holds the waiting reports.
    static constexpr const char* kStoreKey = "reportsWaiting";
    // The oldest are dropped beyond this many, so a server gone for good cannot fill the store.
    static constexpr std::size_t kMaxKept = 50;
    // How long a waiting report waits before it is tried again.
    static constexpr tv::Millis kRetryWait = 30000;

    explicit ReportQueue(AppRoot& root) : root_(root) {}

    // Reads what waits from the store; a report left marked as sent by the last run may have been
    // saved, and is dropped. Then sends the oldest.
    void start();
    // Keeps the report and sends it when nothing else is in flight to its server.
    void send(Server server, const std::string& request);
    // A reply came from that server: it is up again.
    void serverAnswered(Server server);

    const std::vector<Report>& waiting() const { return reports_; }

  private:
    void sendOldest();
    void finished(Server server, bool putBack);
    void retryLater();
    void keep();
    std::string baseOf(Server server) const;

    AppRoot& root_;
    std::vector<Report> reports_;
    // By server (Account, Score): one report in flight at a time, and found down since the last
    // retry wait.
    bool inFlight_[2] = {false, false};
    bool down_[2] = {false, false};
    tv::TimerPtr retry_;
};

// Whether a failed request's reason says that the server never received it.
bool neverReached(const std::string& reason);

// The stored form of the reports, one a line, and back; lines that do not read are left out.
std::string encodeReports(const std::vector<ReportQueue::Report>& reports);
std::vector<ReportQueue::Report> decodeReports(const std::string& text);

}  // namespace tavora
