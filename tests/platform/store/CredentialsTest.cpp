/*
 * Checks that secrets written through the file-backed credentials come back after a reopen, that
 * their file is readable by its owner alone, and that they stay out of the SQLite store. Each test
 * works in its own temporary folder and judges by the files on disk as well as by what the object
 * returns. The in-memory kind is held to the same set, get and remove behaviour.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "platform/sdl/store/Credentials.h"
#include "platform/sdl/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {
unsigned modeOf(const std::string& path) {
    // Zeroed first, so a missing file gives mode 0 and fails a comparison with 0600.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}
}  // namespace

TEST(FileCredentials, SecretsSurviveAReopenInAnOwnerOnlyFile) {
    TempDir dir;
    std::string path = dir.file("secrets/credentials");
    // Holds what a file of key=value lines could trip over: the separator, line ends, a ready-made
    // percent escape and bytes beyond ASCII.
    const std::string awkward = "p=ss\nword%20 \xC3\xA9\r";
    {
        tv::FileCredentials creds(path);
        EXPECT_FALSE(creds.get("tPassword").has_value());
        ASSERT_TRUE(creds.set("tPassword", awkward));
        ASSERT_TRUE(creds.set("other=key", "two"));
    }
    EXPECT_EQ(modeOf(path), 0600u);
    tv::FileCredentials again(path);
    EXPECT_EQ(again.get("tPassword"), awkward);
    EXPECT_EQ(again.get("other=key"), "two");
    again.remove("tPassword");
    // A new object reads the file afresh, so the removal must already be on disk.
    EXPECT_FALSE(tv::FileCredentials(path).get("tPassword").has_value());
    // Nothing left behind from the atomic replace.
    for (auto& entry : fs::directory_iterator(dir.file("secrets")))
        EXPECT_EQ(entry.path().filename(), "credentials");
}

TEST(FileCredentials, AFileOthersCouldReadIsTakenBackToOwnerOnly) {
    TempDir dir;
    std::string path = dir.file("credentials");
    writeBytes(path, "tPassword=abc\n");
    ::chmod(path.c_str(), 0644);
    tv::FileCredentials creds(path);
    // Checked before any get or set: opening alone must tighten the mode.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(creds.get("tPassword"), "abc");
}

TEST(FileCredentials, TheSecretNeverReachesThePlainStore) {
    TempDir dir;
    const std::string secret = "correct-horse-battery";
    {
        tv::SqliteStoreProvider stores(dir.file("store"));
        auto store = stores.open("ScoreDetails");
        store->write("tUsername", std::string("kim"));
        tv::FileCredentials creds(dir.file("credentials"));
        creds.set("tPassword", secret);
    }
    // The provider has closed by now, so its writes are in these files.
    for (auto& entry : fs::directory_iterator(dir.file("store")))
        EXPECT_EQ(readBytes(entry.path().string()).find(secret), std::string::npos) << entry.path();
}

TEST(MemoryCredentials, KeepsSecretsUntilRemoved) {
    tv::MemoryCredentials creds;
    EXPECT_TRUE(creds.set("tPassword", "x"));
    EXPECT_EQ(creds.get("tPassword"), "x");
    creds.remove("tPassword");
    EXPECT_FALSE(creds.get("tPassword").has_value());
}
