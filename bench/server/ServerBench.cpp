// What a sign-in costs the account service, and the cost of the cheap methods around it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "server/account/AccountService.h"
#include "server/account/Schema.h"
#include "server/common/AccessLog.h"
#include "server/common/Database.h"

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

void BM_AccessLogLine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(access_log_line(
            "127.0.0.1", "GET",
            "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/LoginUser?UserName=mia&Password=x1!",
            200, 241));
}
BENCHMARK(BM_AccessLogLine);

}  // namespace
