// A fuzz target's own driver for builds without libFuzzer (g++, the sanitizer build): runs every
// seed, then mutates the seeds (bytes flipped, put in, taken out or repeated, dictionary words
// put in, two seeds spliced) until the time is up. It sees no coverage, so it only shakes the
// seeds; the libFuzzer build (TAVORA_FUZZ, clang) reads the same corpus and dictionary and
// takes the same flags:
//   <target> [-max_total_time=S] [-max_len=N] [-seed=N] [-dict=FILE] FOLDER_OR_FILE...
// A broken promise prints "broken promise: ..." and keeps the input as crash-<n> in the
// current folder; the exit status is then 1. A crash or a sanitizer report is a finding too.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace {

struct Options {
    double seconds = 0;
    std::size_t maxLen = 8192;
    std::uint64_t seed = 1;
    std::string dictionary;
    std::vector<std::string> inputs;
};

bool flag(const std::string& arg, const char* name, std::string& value) {
    std::string prefix = std::string("-") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

Options readOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (flag(arg, "max_total_time", value))
            o.seconds = std::stod(value);
        else if (flag(arg, "max_len", value))
            o.maxLen = std::stoul(value);
        else if (flag(arg, "seed", value))
            o.seed = std::stoull(value);
        else if (flag(arg, "dict", value))
            o.dictionary = value;
        else if (arg.empty() || arg[0] != '-')
            o.inputs.push_back(arg);
    }
    return o;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> seeds(const std::vector<std::string>& inputs) {
    std::vector<std::string> out;
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (std::filesystem::is_directory(input, ec)) {
            std::vector<std::filesystem::path> files;
            for (auto& entry : std::filesystem::directory_iterator(input, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());  // the same order on every machine
            for (auto& file : files) out.push_back(fileText(file));
        } else if (std::filesystem::is_regular_file(input, ec)) {
            out.push_back(fileText(input));
        }
    }
    if (out.empty()) out.push_back("");
    return out;
}

// libFuzzer's dictionary format: one "word" a line, with \\, \" and \xNN escapes; # comments.
std::vector<std::string> dictionary(const std::string& path) {
    std::vector<std::string> words;
    if (path.empty()) return words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t open = line.find('"'), close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        std::string word;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                word += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                word += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                word += line[++i];
            }
        }
        words.push_back(word);
    }
    return words;
}

class Mutator {
  public:
    Mutator(std::uint64_t seed, std::vector<std::string> words, std::size_t maxLen)
        : random_(seed), words_(std::move(words)), maxLen_(maxLen) {}

    std::string mutate(const std::vector<std::string>& pool) {
        std::string s = pool[below(pool.size())];
        for (std::size_t n = 1 + below(4); n > 0; --n) once(s, pool);
        if (s.size() > maxLen_) s.resize(maxLen_);
        return s;
    }

  private:
    std::size_t below(std::size_t n) { return n ? std::size_t(random_() % n) : 0; }
    void once(std::string& s, const std::vector<std::string>& pool) {
        std::size_t at = below(s.size() + 1);
        switch (below(words_.empty() ? 6 : 8)) {
            case 0:
                if (!s.empty()) s[below(s.size())] ^= char(1u << below(8));
                break;
            case 1:
                s.insert(at, 1, char(below(256)));
                break;
            case 2:
                if (!s.empty()) s.erase(below(s.size()), 1 + below(16));
                break;
            case 3:  // a piece repeated, as nesting and long runs are made
                if (!s.empty()) {
                    std::size_t from = below(s.size());
                    std::string piece = s.substr(from, 1 + below(32));
                    for (std::size_t k = 1 + below(64); k > 0 && s.size() < maxLen_; --k)
                        s.insert(at, piece);
                }
                break;
            case 4: {
                const std::string& other = pool[below(pool.size())];
                s = s.substr(0, at) + other.substr(below(other.size() + 1));
                break;
            }
            case 5:
                if (!s.empty()) s[below(s.size())] = "\0\xFF\x7F<>&\"'0 "[below(10)];
                break;
            default:
                s.insert(at, words_[below(words_.size())]);
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> words_;
    std::size_t maxLen_;
};

int found(const std::string& input, const std::string& broken, unsigned long run) {
    std::string name = "crash-" + std::to_string(run);
    std::ofstream(name, std::ios::binary) << input;
    std::fprintf(stderr, "broken promise: %s (input kept as %s)\n", broken.c_str(), name.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    Options options = readOptions(argc, argv);
    std::vector<std::string> pool = seeds(options.inputs);
    unsigned long runs = 0;
    for (const std::string& input : pool) {
        ++runs;
        std::string broken = tavora::fuzz::TAVORA_FUZZ_ENTRY(input);
        if (!broken.empty()) return found(input, broken, runs);
    }
    Mutator mutator(options.seed, dictionary(options.dictionary), options.maxLen);
    auto end = Clock::now() + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < end) {
        std::string input = mutator.mutate(pool);
        ++runs;
        std::string broken = tavora::fuzz::TAVORA_FUZZ_ENTRY(input);
        if (!broken.empty()) return found(input, broken, runs);
    }
    std::printf("%lu runs from %zu seeds, no finding\n", runs, pool.size());
    return 0;
}
