// What a sign-in costs the account service, and the cost of the cheap methods around it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "server/account/AccountService.h"
#include "server/account/Schema.h"
#include "server/common/AccessLog.h"
#include "server/common/Database.h"
#include "server/common/SqliteConnection.h"
#include "server/score/Schema.h"
#include "server/score/ScoreService.h"

namespace {

using namespace tavora::server;
using namespace tavora::server::account;

void BM_PasswordVerifyInteractive(benchmark::State& state) {
    const PasswordHasher hasher;
    const std::string stored = hasher.hash("sun&moon=42!");
    for (auto _ : state) benchmark::DoNotOptimize(hasher.verify(stored, "sun&moon=42!"));
}
BENCHMARK(BM_PasswordVerifyInteractive)->Unit(benchmark::kMillisecond);

struct ServiceFixture {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("tavora-bench-" + std::to_string(getpid()) + ".db"))
                           .string();
    std::unique_ptr<Database> db = open_database(path, {});
    PasswordHasher hasher{HashCost::minimal()};
    AccountService service{(prepare_schema(*db), *db), hasher, {}};
    ~ServiceFixture() {
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
    }
};

void BM_MessageCatalogue(benchmark::State& state) {
    ServiceFixture f;
    const Params params{{"ProductID", "18"}};
    for (auto _ : state) benchmark::DoNotOptimize(f.service.handle("GetAllMessageList", params));
}
BENCHMARK(BM_MessageCatalogue);

void BM_SessionReport(benchmark::State& state) {
    ServiceFixture f;
    const Params params{{"DeviceToken", "d"},      {"UserId", "1"},      {"ProductId", "18"},
                        {"GetScore", "12"},        {"TotalScore", "30"}, {"PlayedDate", "3-7-2026"},
                        {"SessionLength", "01:02"}};
    for (auto _ : state) benchmark::DoNotOptimize(f.service.handle("AddSessionDetails", params));
}
BENCHMARK(BM_SessionReport);

// A score file shared by every thread of a benchmark, removed at exit.
struct ScoreFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("tavora-bench-scores-" + std::to_string(getpid()) + ".db"))
                           .string();
    std::unique_ptr<Database> db = open_database(path, {});
    score::ScoreService service{(score::prepare_schema(*db), *db), {"http://bench"}};
    ~ScoreFile() {
        db.reset();
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
    }
};

const Params kRound{{"gamename", "Tavora"}, {"levelsequence", "1"}, {"difficulty", "1"},
                    {"score", "3"},         {"totalscore", "30"},   {"hardwareaddress", "null"},
                    {"timetaken", "99"},    {"livesused", "0"},     {"os", "android"}};

// Score reports from many request threads at once; each waits until its row is committed.
// The writer commits what has queued as one transaction, so one flush serves many reports.
void BM_SaveScoreBatched(benchmark::State& state) {
    static ScoreFile file;
    for (auto _ : state) benchmark::DoNotOptimize(file.service.save_game_score(kRound));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveScoreBatched)->Threads(1)->Threads(14)->Threads(50)->Threads(200)->UseRealTime();

// The same rows written as the servers wrote them before: one connection behind a mutex, one
// transaction and one flush for every report.
void BM_SaveScoreOneCommitEach(benchmark::State& state) {
    static ScoreFile file;
    static SqliteConnection connection(file.path);
    static std::mutex mutex;
    for (auto _ : state) {
        std::lock_guard guard(mutex);
        connection.begin();
        connection.query(
            "INSERT INTO scores (game_name, level_sequence, difficulty, score, total_score,"
            " hardware_address, time_taken, lives_used, os, recorded_at)"
            " VALUES ('Tavora', 1, 1, 3, 30, 'null', 99, 0, 'android', 0)");
        connection.commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveScoreOneCommitEach)->Threads(1)->Threads(14)->Threads(50)->UseRealTime();

void BM_AccessLogLine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(access_log_line(
            "127.0.0.1", "GET",
            "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/LoginUser?UserName=mia&Password=x1!",
            200, 241));
}
BENCHMARK(BM_AccessLogLine);

}  // namespace
