// The tavora-sim program itself, fed a script through a pipe, with the real game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "JsonCheck.h"
#include "SimRun.h"

namespace fs = std::filesystem;

TEST(SimBinary, AnswersEveryCommandInOrderWithValidJson) {
    SimRun run =
        runSim("--seed 7",
               "set simTestKey number 3\nstart\nadvance 2000\nstore simTestKey\n"
               "tree\nvisible NoSuchThing\nget NoSuchField\nkey back\n\nquit\nadvance 5\n");
    EXPECT_EQ(run.exitCode, 0);
    auto answers = answersOf(run);
    std::vector<std::string> names;
    for (auto& a : answers) names.push_back(a.str("re"));
    EXPECT_EQ(names, (std::vector<std::string>{"set", "start", "advance", "store", "tree",
                                               "visible", "get", "key", "quit"}));
    ASSERT_EQ(answers.size(), 9u);
    EXPECT_EQ(answers[3]["value"]->number, 3);
    const Json* tree = answers[4]["value"];
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->str("name"), "stage");
    EXPECT_FALSE(answers[5]["ok"]->boolean);
    EXPECT_FALSE(answers[6]["ok"]->boolean);
    EXPECT_EQ(answers[6].str("error").rfind("unknown field", 0), 0u);
    // Events carry their virtual time, never later than the time advanced to.
    for (auto& line : run.lines) {
        auto json = JsonReader::parse(line);
        if (json && (*json)["ev"]) {
            ASSERT_TRUE((*json)["t"]) << line;
            EXPECT_LE((*json)["t"]->number, 2000) << line;
        }
    }
}

TEST(SimBinary, AStoreInADataFolderOutlivesTheProcess) {
    std::string dir = (fs::temp_directory_path() / "tavora-sim-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    SimRun first = runSim("--data '" + dir + "'",
                          "set simTestKey text kept\nstart\nadvance 100\n");  // ends at EOF
    EXPECT_EQ(first.exitCode, 0);
    SimRun second = runSim("--data '" + dir + "'", "store simTestKey\n");
    auto answers = answersOf(second);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].str("value"), "kept");
    fs::remove_all(dir);
}

TEST(SimBinary, RejectsUnknownOptions) {
    EXPECT_EQ(runSim("--seed", "").exitCode, 2);
    EXPECT_EQ(runSim("--seed x", "").exitCode, 2);
    EXPECT_EQ(runSim("--net carrier-pigeon", "").exitCode, 2);
    EXPECT_EQ(runSim("--colour", "").exitCode, 2);
}

// The game's screens draw full-stage pictures. SDL 2.26's software triangle rasteriser overflows
// (and crashes) on a textured triangle whose area times its texture size passes 32 bits, so a
// canvas must draw large images as a grid of smaller quads for this to pass.
TEST(SimBinary, TakesAScreenshotOfTheGame) {
    std::string file =
        (fs::temp_directory_path() / ("tavora-sim-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    fs::remove(file);
    SimRun run = runSim("", "start\nadvance 500\nshot " + file + "\n");
    auto answers = answersOf(run);
    ASSERT_EQ(answers.size(), 3u);
#ifdef TAVORA_SIM_RENDERS
    EXPECT_TRUE(answers[2]["ok"]->boolean) << answers[2].str("error");
    EXPECT_GT(fs::file_size(file), 1000u);
    fs::remove(file);
#else
    EXPECT_FALSE(answers[2]["ok"]->boolean);
#endif
}
