/*
 * Opens a store on a damaged database file and checks that it still reads, writes and commits. The
 * input becomes either the whole file or a set of byte changes to a good file, which is built once
 * and reused. The known keys are then read, one more value is committed, and a second store on the
 * same path must find it. An empty result means the rules held.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sdl/store/SqliteStore.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

namespace fs = std::filesystem;

// The length is given because the header ends in a zero byte, which a length taken from the C
// string would drop.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
const char* const kKeys[] = {"tUsername", "keepMc",     "minutes",
                             "nan",       "lastPlayed", "never written"};

class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "tavora-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }

  private:
    std::string path_;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store file as the game leaves it: a value of every kind, committed and closed.
std::string goodStoreFile() {
    ScratchDir dir;
    const std::string path = dir.file("ScoreDetails.db");
    {
        // The inner block closes the store before the file is read back.
        tv::SqliteStore store(path);
        tv::LocalDateTime when;
        when.year = 2025, when.month = 3, when.day = 10, when.hour = 9, when.weekday = 1;
        store.write("tUsername", std::string("Mia"));
        store.write("keepMc", true);
        store.write("minutes", 2.5);
        store.write("nan", std::nan(""));
        store.write("lastPlayed", when);
        store.commit();
    }
    return readBytes(path);
}

std::string damaged(std::string_view input) {
    if (input.substr(0, kSqliteHeader.size()) == kSqliteHeader) return std::string(input);
    // Built on the first call that needs it and copied for each later input, so the changes of one
    // input do not carry over to the next.
    static const std::string good = goodStoreFile();
    std::string file = good;
    // Three bytes make one change: a low and a high offset byte, then the new value. 02 01 FF
    // gives offset 2 + 256 = 258, wrapped to the file's size, and writes FF there. One or two
    // bytes left at the end are ignored.
    for (std::size_t i = 0; i + 3 <= input.size() && !file.empty(); i += 3) {
        std::size_t offset =
            static_cast<unsigned char>(input[i]) | static_cast<unsigned char>(input[i + 1]) << 8;
        file[offset % file.size()] = input[i + 2];
    }
    return file;
}

std::string checkValue(const tv::StoreValue& value) {
    if (auto* t = std::get_if<tv::LocalDateTime>(&value)) {
        if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31)
            return "a date outside the calendar";
        if (t->weekday < 0 || t->weekday > 6) return "a weekday outside Sunday to Saturday";
    }
    return {};
}

}  // namespace

std::string storeFile(std::string_view input) {
    ScratchDir dir;
    if (!dir.ok()) return {};
    const std::string path = dir.file("ScoreDetails.db");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged(input);

    bool committed = false;
    {
        tv::SqliteStore store(path);  // must never fail, whatever the file holds
        for (const char* key : kKeys)
            if (auto value = store.read(key))
                if (std::string broken = checkValue(*value); !broken.empty()) return broken;
        store.write("afterwards", std::string("kept"));
        // A commit may report failure on a damaged file; the check below then asks nothing of the
        // value.
        committed = store.commit();
    }
    // What a commit reported as done is there at the next start.
    tv::SqliteStore again(path);
    auto kept = again.read("afterwards");
    if (committed && (!kept || *kept != tv::StoreValue(std::string("kept"))))
        return "a commit was lost";
    return {};
}

}  // namespace tavora::fuzz
