// The peak memory of a whole round of the family's own sentences beside a round of the game's,
// measured in the same run, each round in a process of its own (tavora_own_round_memory).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Round {
    std::string kind;
    int questions = 0;
    long peakKiB = -1;
};

Round run(const std::string& kind, const std::string& dir) {
    Round round{kind};
    const std::string command = std::string(TAVORA_ROUND_MEMORY) + " " + kind + " " + dir;
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    char name[16] = {};
    if (!out || std::fscanf(out.get(), "%15s %d %ld", name, &round.questions, &round.peakKiB) != 3)
        round.peakKiB = -1;
    return round;
}

}  // namespace

int main() {
    char dir[] = "/tmp/tavora-own-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string data = dir;
    std::system((std::string(TAVORA_ROUND_MEMORY) + " prepare " + data).c_str());
    const Round tavoras = run("tavoras", data), ours = run("ours", data);
    std::filesystem::remove_all(data);
    for (const Round& r : {tavoras, ours})
        std::printf("%-8s round: %2d questions, peak memory %.1f MiB\n", r.kind.c_str(),
                    r.questions, r.peakKiB / 1024.0);
    if (tavoras.peakKiB <= 0 || ours.peakKiB <= 0) return 1;
    std::printf("ours / tavoras: %.3fx (goal: within 1.1x)\n",
                double(ours.peakKiB) / tavoras.peakKiB);
    return 0;
}
