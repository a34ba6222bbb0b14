/*
 * Exercises the SQLite-backed store through real files: values are written, the provider is
 * closed, dropped or killed, and a second one reads what reached the disk. A provider hands out
 * one shared store per name and commits when it ends, so the blocks around the first provider
 * matter: they decide when data is written. Other tests alter the file behind the store's back, by
 * raw SQL, damaged bytes or permissions, and check that it still opens, keeps a damaged file aside
 * and loses no change that can be written later.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "StoreTestSupport.h"
#include "platform/sdl/store/SqliteStore.h"

namespace fs = std::filesystem;
using tv::LocalDateTime;
using tv::SqliteStoreProvider;
using tv::StoreValue;

namespace {

// A leap day just before midnight shows up any shift of zone or calendar, and a millisecond of 7
// would come back as 700 if its leading zeros were lost in text.
LocalDateTime sampleDate() {
    LocalDateTime t;
    t.year = 2024, t.month = 2, t.day = 29, t.hour = 23, t.minute = 59, t.second = 58,
    t.millisecond = 7;
    t.weekday = 4;  // a Thursday
    return t;
}

bool sameValue(const StoreValue& a, const StoreValue& b) {
    // Comparing the kinds first keeps false, 0.0 and empty text apart, and makes each std::get on
    // b below valid, since it throws on another kind.
    if (a.index() != b.index()) return false;
    if (auto* t = std::get_if<LocalDateTime>(&a)) {
        auto& u = std::get<LocalDateTime>(b);
        return t->year == u.year && t->month == u.month && t->day == u.day && t->hour == u.hour &&
               t->minute == u.minute && t->second == u.second && t->millisecond == u.millisecond &&
               t->weekday == u.weekday;
    }
    // NaN is unequal even to itself, so a plain comparison would fail the "not a number" case
    // after a correct round trip.
    if (auto* d = std::get_if<double>(&a))
        return std::isnan(*d) ? std::isnan(std::get<double>(b)) : *d == std::get<double>(b);
    if (auto* f = std::get_if<bool>(&a)) return *f == std::get<bool>(b);
    return std::get<std::string>(a) == std::get<std::string>(b);
}

// Runs SQL on a store file directly, as another program (or an older version) would have.
void rawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The store "ScoreDetails" (holding "ok" = "x") after rows were written into its file directly.
tv::StorePtr storeWithRawRows(const TempDir& dir, const char* sql) {
    {
        // The provider has to end before the raw SQL runs, since its end is what commits "ok" to
        // the file.
        SqliteStoreProvider provider(dir.path());
        provider.open("ScoreDetails")->write("ok", std::string("x"));
    }
    rawSql(dir.file("ScoreDetails.db"), sql);
    // This provider is a temporary, gone before the caller reads anything, so the store returned
    // has to work without it.
    return SqliteStoreProvider(dir.path()).open("ScoreDetails");
}

}  // namespace

TEST(SqliteStore, EveryKindOfValueSurvivesACloseAndReopen) {
    TempDir dir;
    // Empty text must come back as present, not as absent. The text with a nul is given its length
    // of 3, as it would otherwise end after "a". The unicode literal is split because the letter e
    // is a hex digit and would be taken into the \x9F before it.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"text", StoreValue(std::string("Hello, world"))},
        {"empty text", StoreValue(std::string())},
        {"quotes", StoreValue(std::string("it's \"x\"; DROP TABLE entries; --"))},
        {"unicode", StoreValue(std::string("Gr\xC3\xBC\xC3\x9F"
                                           "e \xF0\x9F\x98\x80"))},
        {"embedded nul", StoreValue(std::string("a\0b", 3))},
        {"flag on", StoreValue(true)},
        {"flag off", StoreValue(false)},
        {"zero", StoreValue(0.0)},
        {"fraction", StoreValue(-1.25)},
        {"huge", StoreValue(1e300)},
        {"not a number", StoreValue(std::nan(""))},
        {"date", StoreValue(sampleDate())},
    };
    {
        SqliteStoreProvider provider(dir.path());
        auto store = provider.open("ScoreDetails");
        for (auto& [key, value] : cases) store->write(key, value);
        ASSERT_TRUE(store->commit());
    }
    // The first provider is closed, so what is read here comes from the file and not from memory.
    SqliteStoreProvider provider(dir.path());
    auto store = provider.open("ScoreDetails");
    for (auto& [key, value] : cases) {
        auto got = store->read(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_TRUE(sameValue(*got, value)) << key;
    }
    EXPECT_FALSE(store->read("never written").has_value());
}

TEST(SqliteStore, OneStoreANameAndWritesAreSeenAtOnce) {
    TempDir dir;
    SqliteStoreProvider provider(dir.path());
    auto a = provider.open("ScoreDetails");
    auto b = provider.open("ScoreDetails");
    // The same object, not just the same content: a write through one handle is seen through the
    // other without a commit.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), provider.open("Other").get());
    a->write("keepMc", std::string("2"));
    EXPECT_EQ(b->readText("keepMc"), "2");
    a->remove("keepMc");
    EXPECT_FALSE(b->read("keepMc").has_value());
}

TEST(SqliteStore, ANormalCloseCommitsAndARemovalReachesTheDisk) {
    TempDir dir;
    {
        SqliteStoreProvider provider(dir.path());
        auto store = provider.open("ScoreDetails");
        store->write("gone", 1.0);
        // Puts "gone" on disk first; otherwise its removal would only cancel a pending write and
        // prove nothing about the file.
        store->commit();
        store->remove("gone");
        store->write("kept", std::string("yes"));
    }  // no commit: the provider commits at its end
    SqliteStoreProvider provider(dir.path());
    auto store = provider.open("ScoreDetails");
    EXPECT_EQ(store->readText("kept"), "yes");
    EXPECT_FALSE(store->read("gone").has_value());
}

TEST(SqliteStore, WhatWasNotCommittedIsLostInACrash) {
    TempDir dir;
    {
        SqliteStoreProvider provider(dir.path());
        auto store = provider.open("ScoreDetails");
        store->write("committed", std::string("a"));
        store->commit();
        // Overwrites a committed key, so the test covers a changed value falling back to "a" as
        // well as a new key vanishing.
        store->write("committed", std::string("changed later"));
        store->write("uncommitted", std::string("b"));
        // Without this the provider would commit at its end and both later writes would survive.
        provider.discardUncommitted();
    }
    SqliteStoreProvider provider(dir.path());
    auto store = provider.open("ScoreDetails");
    EXPECT_EQ(store->readText("committed"), "a");
    EXPECT_FALSE(store->read("uncommitted").has_value());
}

TEST(SqliteStore, AProcessThatDiesKeepsOnlyItsCommits) {
    TempDir dir;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own provider, so no database connection is carried across the fork,
        // which SQLite does not allow.
        SqliteStoreProvider provider(dir.path());
        auto store = provider.open("ScoreDetails");
        store->write("committed", true);
        store->commit();
        store->write("uncommitted", true);
        ::_exit(0);  // no destructors, no commit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if a signal ended the child, in which case its commit may never have been reached.
    ASSERT_TRUE(WIFEXITED(status));
    SqliteStoreProvider provider(dir.path());
    auto store = provider.open("ScoreDetails");
    EXPECT_EQ(store->readFlag("committed"), true);
    EXPECT_FALSE(store->read("uncommitted").has_value());
}

TEST(SqliteStore, ADamagedFileStartsEmptyAndIsKeptAside) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& path)> apply;
    };
    // The damages reach different depths: no valid header at all, a file shorter than the header,
    // a good header with half of the data gone, and a good header with overwritten contents.
    // SQLite's file header is 100 bytes long, so the last one starts at byte 100 and leaves it
    // whole; there byte 100 becomes 700 modulo 256, which is 188.
    const std::vector<Damage> damages = {
        {"garbage bytes",
         [](const std::string& p) { writeBytes(p, std::string(4096, '\x5a') + "not a database"); }},
        {"a few bytes", [](const std::string& p) { writeBytes(p, "SQLite"); }},
        {"truncated",
         [](const std::string& p) {
             std::string bytes = readBytes(p);
             writeBytes(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"overwritten pages",
         [](const std::string& p) {
             std::string bytes = readBytes(p);
             for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = char(i * 7);
             writeBytes(p, bytes);
         }},
    };
    for (auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        TempDir dir;
        std::string file = dir.file("ScoreDetails.db");
        {
            SqliteStoreProvider provider(dir.path());
            auto store = provider.open("ScoreDetails");
            // At least 20,000 bytes of values, so that cutting or overwriting the file hits stored
            // rows and not just its start.
            for (int i = 0; i < 200; ++i)
                store->write("key" + std::to_string(i), std::string(100, 'v'));
            store->commit();
        }
        // Fold the log into the file so that the damage hits the data itself.
        rawSql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
        damage.apply(file);
        // Taken before the store opens the file, to compare with the copy that it sets aside.
        std::string damagedBytes = readBytes(file);

        // The capture spans both the constructor and open(), so the message is caught whichever of
        // them reports the damage.
        testing::internal::CaptureStderr();
        SqliteStoreProvider provider(dir.path());
        auto store = provider.open("ScoreDetails");
        std::string messages = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(store->read("key1").has_value());
        EXPECT_NE(messages.find("starting from defaults"), std::string::npos) << messages;
        EXPECT_EQ(readBytes(file + ".damaged-1"), damagedBytes);
        // The replacement must be a working store, not merely an empty one.
        store->write("fresh", 3.0);
        EXPECT_TRUE(store->commit());
    }
}

TEST(SqliteStore, ASecondDamageDoesNotOverwriteTheFirstKeptFile) {
    TempDir dir;
    std::string file = dir.file("ScoreDetails.db");
    // The first name is taken, so the damaged file has to move on to .damaged-2.
    writeBytes(file + ".damaged-1", "earlier");
    writeBytes(file, std::string(2048, '\x01'));
    testing::internal::CaptureStderr();
    {
        SqliteStoreProvider provider(dir.path());
        provider.open("ScoreDetails");
    }
    // Ends the capture; the message itself is not of interest here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readBytes(file + ".damaged-1"), "earlier");
    EXPECT_EQ(readBytes(file + ".damaged-2"), std::string(2048, '\x01'));
}

TEST(SqliteStore, StoredNothingAndUnknownKindsReadAsAbsent) {
    TempDir dir;
    auto store =
        storeWithRawRows(dir,
                         "INSERT INTO entries VALUES ('null text', 'text', NULL);"
                         "INSERT INTO entries VALUES ('null flag', 'flag', NULL);"
                         "INSERT INTO entries VALUES ('odd kind', 'colour', 'red');"
                         "INSERT INTO entries VALUES ('bad date', 'datetime', 'yesterday');");
    // The good row still reads, so odd rows are skipped one by one and do not condemn the whole
    // file.
    EXPECT_EQ(store->readText("ok"), "x");
    for (const char* key : {"null text", "null flag", "odd kind", "bad date"})
        EXPECT_FALSE(store->read(key).has_value()) << key;
}

// Only the app writes dates, from the clock; a row that says otherwise was damaged.
TEST(SqliteStore, ADateBeforeYearOneReadsAsAbsentNotWithAWeekdayOutsideTheWeek) {
    TempDir dir;
    auto store = storeWithRawRows(
        dir,
        "INSERT INTO entries VALUES ('year -100', 'datetime', '-100-01-01T00:00:00.000');"
        "INSERT INTO entries VALUES ('year 0', 'datetime', '0000-01-01T00:00:00.000');"
        "INSERT INTO entries VALUES ('year 1', 'datetime', '0001-01-01T00:00:00.000');");
    EXPECT_FALSE(store->read("year -100").has_value());
    EXPECT_FALSE(store->read("year 0").has_value());
    auto first = store->read("year 1");
    ASSERT_TRUE(first.has_value());
    // The row's text holds no weekday, so it is worked out from the date on reading.
    EXPECT_EQ(std::get<LocalDateTime>(*first).weekday, 1);  // 1 January of year 1 was a Monday
}

TEST(SqliteStore, AStoreNameCannotLeaveItsFolder) {
    TempDir outer;
    // The store's folder lies one level inside the temporary one, so a name that climbs out by a
    // single step leaves something visible in the outer folder.
    std::string inner = outer.file("data");
    const char* names[] = {"../escaped", "../../etc/passwd", "a/b", "..", "", "/abs",
                           "x\\y",       "name with spaces"};
    SqliteStoreProvider provider(inner);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto store = provider.open(name);
        store->write("k", true);
        EXPECT_TRUE(store->commit());
        // The allowed characters include neither a dot nor a slash, so no name can turn into a
        // parent folder or a path. That the file exists under this name shows that open() really
        // uses it.
        std::string file = SqliteStoreProvider::safeFileName(name);
        EXPECT_EQ(file.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(inner + "/" + file + ".db"));
    }
    for (auto& entry : fs::directory_iterator(outer.path()))
        EXPECT_EQ(entry.path().filename(), "data");
    // Only plain files: "a/b" must not have created a folder "a".
    for (auto& entry : fs::directory_iterator(inner))
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
}

namespace {

// Runs `check` where file permissions hold: as the unprivileged user "nobody" in a child process
// when the tests run as root (root writes through any mode bits). `check` returns what went
// wrong, "" for nothing.
std::string withoutPrivileges(const std::string& folder,
                              const std::function<std::string()>& check) {
    // The check reports by text because it may run in a child process, where a failed EXPECT would
    // be lost to the parent.
    if (::geteuid() != 0) return check();
    constexpr uid_t kNobody = 65534;
    // Only a file's owner may change its mode, and the check does so itself. The files it makes
    // later belong to the same user.
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return "cannot hand the folder over";
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // The group goes first: once the user is given up, the process may no longer change its
        // group.
        std::string broken =
            ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? check() : "cannot drop privileges";
        if (!broken.empty() && ::write(out[1], broken.data(), broken.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent's own write end is closed by now, or the read below would never see the end of
    // the data. Reading comes before waiting, because a child with a text longer than the pipe
    // holds would block on its write and never exit.
    std::string broken;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) broken.append(buf, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Keeps a crashed child, or one that could not write its message, from passing as an empty and
    // so successful answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the check did not finish: " + broken;
    return broken;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moves on by one character, so overlapping finds count too: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// A store whose folder or file cannot be written still reads what it holds, keeps the session's
// changes, says so once, and writes them at the first commit after writing works again.
TEST(SqliteStore, WhatCannotBeWrittenIsReadKeptAndWrittenLater) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir, const std::string& file, bool locked)> lock;
    };
    // Mode 0555 still lets the folder be entered and read but no file be created in it, and SQLite
    // keeps its journal or log beside the database. Mode 0444 blocks the database file itself.
    // Both are undone by the same function with the flag off.
    const Case cases[] = {
        {"read-only folder",
         [](const std::string& d, const std::string&, bool l) {
             fs::permissions(d, l ? fs::perms(0555) : fs::perms(0755));
         }},
        {"read-only file",
         [](const std::string&, const std::string& f, bool l) {
             fs::permissions(f, l ? fs::perms(0444) : fs::perms(0644));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("ScoreDetails.db");
        std::string broken = withoutPrivileges(dir.path(), [&]() -> std::string {
            {
                // Closed before the lock is applied, so the store under test meets the restriction
                // when it opens.
                tv::SqliteStore store(path);
                store.write("tUsername", std::string("Mia"));
                store.write("timerSet", 120.0);
                if (!store.commit()) return "the first commit failed";
            }
            c.lock(dir.path(), path, true);
            testing::internal::CaptureStderr();
            tv::SqliteStore store(path);
            if (store.readText("tUsername") != "Mia" || store.readNumber("timerSet") != 120.0)
                return "what the file holds was not read";
            store.write("keepMc", std::string("2"));
            // Each failure leads on to the next attempt, so a store that cannot write is asked
            // three times, and the log below must still hold one message.
            bool committed = store.commit() || store.commit() || store.commit();
            std::string log = testing::internal::GetCapturedStderr();
            if (committed) return "a commit that cannot be written reported success";
            if (store.readText("keepMc") != "2") return "the change was dropped";
            if (count(log, "cannot be written") != 1)
                return "the log did not say it exactly once: " + log;
            c.lock(dir.path(), path, false);
            testing::internal::CaptureStderr();
            // The same object commits, with no new write: "keepMc" must have stayed pending
            // through the failed attempts.
            bool late = store.commit();
            log = testing::internal::GetCapturedStderr();
            if (!late) return "the commit after writing works again failed: " + log;
            // A second store on the file, so the answer does not come from the first one's memory.
            tv::SqliteStore again(path);
            if (again.readText("keepMc") != "2" || again.readText("tUsername") != "Mia")
                return "the file lacks what was committed late";
            return "";
        });
        EXPECT_EQ(broken, "");
    }
}

TEST(SqliteStore, AnEmptyFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    TempDir dir;
    const std::string path = dir.file("ScoreDetails.db");
    // SQLite itself takes a file of no bytes for a new, empty database and reports no error, so
    // the store has to notice this case on its own.
    writeBytes(path, "");
    testing::internal::CaptureStderr();
    {
        tv::SqliteStore store(path);
        std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("is empty; starting from defaults"), std::string::npos) << messages;
        EXPECT_FALSE(store.read("tUsername").has_value());
        store.write("tUsername", std::string("Ada"));
        EXPECT_TRUE(store.commit());
    }
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(fs::file_size(path + ".damaged-1"), 0u);
    // Reopened after the first store closed: the new file took the old name, and it is not set
    // aside again.
    EXPECT_EQ(tv::SqliteStore(path).readText("tUsername"), "Ada");
}
