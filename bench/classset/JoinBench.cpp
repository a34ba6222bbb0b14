// A class set joined and playable on a device within 3 s of the code being typed, on the local
// servers: tavora-server on a loopback port, a set of 30 sentences each with a 60 KB photo and a
// 20 KB recording shared through the desktop's HTTP, then joined by its code (the document, its
// 60 files, each checked, kept in one commit of the desktop's store) and read back as rounds
// take it. Beside it, in the same run: one plain GET of /health and of the message catalogue
// through the same HTTP, the round trip every join pays. Prints the figures; asserts nothing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "classset/ClassSetClient.h"
#include "classset/ClassSetShelf.h"
#include "own/OwnRound.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/store/SqliteStore.h"

// Starts a server process, registers an account, shares one set from it, then times five joins,
// each into a store folder of its own. Everything after the spawn runs through one HTTP object:
// callbacks set flags in main's locals, and runUntil keeps stepping the transport until the flag
// it watches turns true. The order is fixed, since sharing uses the account and each join needs
// the code that sharing returned.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Owns the child process: leaving main by any return stops and reaps it. The pid test matters
// because kill with -1 would signal every process this user may signal. Pass it by reference, as a
// copy's destructor would signal the same pid too.
struct Server {
    pid_t pid = -1;
    std::string root;
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts the server and reads its "listening on" line.
bool start(Server& server, const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string db = folder + "/accounts.db";
    // Port 0 lets the system pick a free port, so the address is known only from the line the
    // server prints.
    std::vector<std::string> args = {TAVORA_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db};
    // These pointers refer into the strings of `args`, which must stay unchanged until the spawn
    // has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&server.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that exits without printing gives end of file
    // below instead of a read that blocks forever.
    close(out[1]);
    if (spawned != 0) return false;
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto at = line.find("http://");
    if (at == std::string::npos) return false;
    server.root = line.substr(at);
    return true;
}

// Runs the loop's HTTP step until `finished` says so (or a minute has passed).
bool runUntil(tv::CurlHttp& http, const std::function<bool()>& finished) {
    const auto give_up = Clock::now() + std::chrono::minutes(1);
    while (!finished()) {
        if (Clock::now() > give_up) return false;
        http.deliver();
        // The pause keeps the wait from spinning; a measured time can include about half a
        // millisecond of it.
        usleep(500);
    }
    return true;
}

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<tavora::OwnSentence> thirtySentences() {
    const char* texts[] = {"The dog runs.",    "I see a cat.",       "Mia has a red hat!",
                           "Is it hot?",       "We can jump.",       "The sun is up.",
                           "A fish can swim.", "Dad has a big cake."};
    // A fixed seed gives the same bytes in every run, so the figures stay comparable.
    std::mt19937 random(7);
    auto bytes = [&](std::string head, std::size_t size) {
        head.resize(size);
        // The first 40 bytes keep the file signature (8 bytes for the photo, 35 for the recording)
        // and the zeros that resize added; the rest is random, so sentences with the same text
        // still differ in their files.
        for (std::size_t i = 40; i < size; ++i) head[i] = char(random());
        return head;
    };
    std::vector<tavora::OwnSentence> sentences;
    for (int i = 0; i < 30; ++i) {
        tavora::OwnSentence s;
        s.text = texts[i % 8];
        s.picture.photo = bytes(std::string("\x89PNG\r\n\x1a\n", 8), 60 * 1024);
        s.picture.subject = {200, 40, 180, 160};
        s.voice = {tavora::VoiceKind::Recording,
                   bytes(std::string("OggS") + std::string(24, '\0') + "\x01vorbis", 20 * 1024)};
        tavora::layOutBoard(s);
        sentences.push_back(std::move(s));
    }
    return sentences;
}

}  // namespace

int main() {
    const std::string folder = std::filesystem::temp_directory_path() / "tavora-join-bench";
    // Leftovers of an interrupted run would already hold the account and the joined sets.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Declared before the HTTP objects, so it is destroyed after them.
    Server server;
    if (!start(server, folder)) {
        std::fprintf(stderr, "join bench: tavora-server did not start\n");
        return 1;
    }
    tv::CurlHttp http;
    tavora::ClassSetClient client(http, server.root);

    bool registered = false;
    // The password is percent-encoded because a bare & would end the parameter; share() below
    // takes the same password plain. Either callback ends the wait, so a refused registration is
    // not reported here.
    http.get(
        server.root +
            "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/UserRegistration?"
            "UserName=teacher&EmailId=&Password=sun%26moon%3D42%21&RoleID=6"
            "&ProfileImagePath=&ProductID=18",
        {}, [&](const std::string&) { registered = true; },
        [&](const std::string&) { registered = true; });
    runUntil(http, [&] { return registered; });
    tavora::Shared shared;
    bool told = false;
    client.share("Week 3 words", thirtySentences(), true, {}, "teacher", "sun&moon=42!", {},
                 [&](tavora::Shared s) { shared = std::move(s), told = true; });
    if (!runUntil(http, [&] { return told; }) || shared.code.empty()) {
        std::fprintf(stderr, "join bench: the set was not shared: %s\n", shared.problem.c_str());
        return 1;
    }

    auto roundTrip = [&](const std::string& path) {
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            bool done = false;
            const auto start = Clock::now();
            http.get(
                server.root + path, {}, [&](const std::string&) { done = true; },
                [&](const std::string&) { done = true; });
            runUntil(http, [&] { return done; });
            times.push_back(millisSince(start));
        }
        std::sort(times.begin(), times.end());
        // Of 20 sorted times this takes index 10, the upper of the two middle ones.
        return times[times.size() / 2];
    };
    std::printf("%-52s %9s %9s\n", "case", "median_ms", "worst_ms");
    const double health = roundTrip("/health");
    std::printf("%-52s %9.1f %9s\n", "GET /health (baseline)", health, "-");
    const double catalogue =
        roundTrip("/Product/Vorlo-StaticApps/VorloStaticApps.asmx/GetAllMessageList?ProductID=18");
    std::printf("%-52s %9.1f %9s\n", "GET the message catalogue (baseline)", catalogue, "-");

    std::vector<double> joins;
    std::size_t playable = 0;
    for (int run = 0; run < 5; ++run) {
        const std::string device = folder + "/device" + std::to_string(run);
        std::filesystem::create_directories(device);
        tv::SqliteStoreProvider provider(device);
        tavora::ClassSetShelf shelf(provider.open(tavora::kClassSetStoreName));
        bool kept = false, over = false;
        // The clock starts once the store is open, so opening it is not counted.
        const auto typed = Clock::now();
        client.fetch(shared.code, {}, {}, [&](tavora::FetchResult result) {
            if (result.outcome != tavora::Fetched::kNew) {
                std::fprintf(stderr, "join bench: %s\n", result.problem.c_str());
                over = true;
                return;
            }
            // `over` turns true only when the shelf reports back, which puts the keeping inside
            // the measured time.
            shelf.keepThen(*result.joined, [&](bool k) { kept = k, over = true; });
        });
        runUntil(http, [&] { return over; });
        // Reading the sentences back is timed as well. Each run overwrites the count, so the last
        // line printed shows the fifth run's.
        playable = kept ? shelf.playableSentences().size() : 0;
        joins.push_back(millisSince(typed));
    }
    std::sort(joins.begin(), joins.end());
    // With five sorted runs, index 2 is the median and the last is the worst.
    std::printf("%-52s %9.1f %9.1f\n", "join: code typed to 30 sentences playable (goal 3000)",
                joins[joins.size() / 2], joins.back());
    std::printf("playable sentences after a join: %zu (of 30), %zu runs\n", playable, joins.size());
    std::filesystem::remove_all(folder);
    return 0;
}
