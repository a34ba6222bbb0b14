/*
 * Keeps a list of reports in step with its stored copy and sends them one at a time to each of two
 * servers. send() and start() fill the list, sendOldest() hands out what may go, and finished()
 * settles the outcome and calls sendOldest() again, so one outcome draws the next report. A server
 * that could not be reached is passed over until it answers or the retry timer ticks. Call start()
 * before send(): a send() first would overwrite the reports stored by the last run.
 */
#include "reporting/ReportQueue.h"

#include <algorithm>

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

int indexOf(ReportQueue::Server server) { return server == ReportQueue::Server::Score ? 1 : 0; }

bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

bool neverReached(const std::string& reason) {
    // The desktop's and the browser's words for a connection never made, the headless network's
    // default failure, and a server's own 5xx answer.
    for (const char* head : {"Couldn't connect", "Couldn't resolve", "Could not resolve",
                             "connection failed", "HTTP 5"})
        if (startsWith(reason, head)) return true;
    // Any other reason, such as "HTTP 404", ends the report instead of putting it back.
    return false;
}

std::string encodeReports(const std::vector<ReportQueue::Report>& reports) {
    std::string out;
    for (const auto& r : reports) {
        out += r.server == ReportQueue::Server::Score ? "score " : "account ";
        out += r.sent ? "sent " : "waiting ";
        out += r.request + "\n";
    }
    return out;
}

std::vector<ReportQueue::Report> decodeReports(const std::string& text) {
    std::vector<ReportQueue::Report> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Only the first two spaces split the line, so a request may hold spaces but no line
        // break. In "score waiting x y", a = 5 and b = 13, which gives "score", "waiting" and "x
        // y".
        std::size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
        if (b == std::string::npos || b + 1 >= line.size()) continue;
        std::string server = line.substr(0, a), state = line.substr(a + 1, b - a - 1);
        if ((server != "score" && server != "account") || (state != "sent" && state != "waiting"))
            continue;
        out.push_back(
            {server == "score" ? ReportQueue::Server::Score : ReportQueue::Server::Account,
             line.substr(b + 1), state == "sent"});
    }
    return out;
}

void ReportQueue::start() {
    if (root_.ScoreDetails)
        reports_ = decodeReports(root_.ScoreDetails->readText(kStoreKey).value_or(""));
    // finished() finds its report by the sent mark, so one left over here would be mistaken for
    // the report in flight.
    std::erase_if(reports_, [](const Report& r) { return r.sent; });
    keep();
    sendOldest();
}

void ReportQueue::send(Server server, const std::string& request) {
    reports_.push_back({server, request, false});
    while (reports_.size() > kMaxKept) reports_.erase(reports_.begin());
    keep();
    sendOldest();
}

void ReportQueue::serverAnswered(Server server) {
    if (!down_[indexOf(server)]) return;
    down_[indexOf(server)] = false;
    sendOldest();
}

std::string ReportQueue::baseOf(Server server) const {
    return server == Server::Score ? root_.strURL : root_.strURL1;
}

// One report a server at a time, the oldest, unless that server was found down since the last wait.
void ReportQueue::sendOldest() {
    tv::Http* http = root_.runtime.services().http;
    if (!http) return;
    bool waits = false;
    for (Report& report : reports_) {
        int server = indexOf(report.server);
        if (report.sent || inFlight_[server] || down_[server]) {
            // Only an unsent report to a down server needs the timer; one behind a report in
            // flight is picked up by finished().
            waits = waits || (!report.sent && down_[server]);
            continue;
        }
        report.sent = true;
        keep();  // committed before it goes: a run that ends now never sends it again
        inFlight_[server] = true;
        auto self = weak_from_this();
        http->get(
            baseOf(report.server) + report.request, self,
            [this, which = report.server](const std::string&) { finished(which, false); },
            [this, which = report.server](const std::string& reason) {
                bool putBack = neverReached(reason);
                // Set before finished(), which calls sendOldest(): otherwise the report just put
                // back would go out again at once.
                if (putBack) down_[indexOf(which)] = true;
                finished(which, putBack);
            });
    }
    if (waits) retryLater();
}

// The server's one report that was in flight has its outcome.
void ReportQueue::finished(Server server, bool putBack) {
    inFlight_[indexOf(server)] = false;
    auto sent = std::find_if(reports_.begin(), reports_.end(),
                             [server](const Report& r) { return r.sent && r.server == server; });
    // The report may be gone already, dropped by send() when the list was full. No other can match
    // by mistake, since inFlight_ kept this server's next report from being marked.
    if (sent != reports_.end()) {
        if (putBack)
            sent->sent = false;
        else
            reports_.erase(sent);
        keep();
    }
    sendOldest();
}

void ReportQueue::retryLater() {
    if (retry_ && retry_->running()) return;
    retry_ = root_.runtime.scheduler().makeTimer(kRetryWait, 1);
    retry_->onTick(weak_from_this(), [this](tv::Timer&) {
        // Both servers get another try; one that is still down is marked again by its next
        // failure, which starts a new wait.
        down_[0] = down_[1] = false;
        sendOldest();
    });
    retry_->start();
}

void ReportQueue::keep() {
    if (!root_.ScoreDetails) return;
    auto stored = root_.ScoreDetails->readText(kStoreKey);
    if (stored.value_or("") == encodeReports(reports_)) return;  // a commit only for a change
    if (reports_.empty())
        root_.ScoreDetails->remove(kStoreKey);
    else
        root_.ScoreDetails->write(kStoreKey, encodeReports(reports_));
    root_.ScoreDetails->commit();
}

}  // namespace tavora
