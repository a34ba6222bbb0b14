/*
 * Runs the built game through the shell and judges it by its exit status and by the size of the
 * screenshot it leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "CanvasSupport.h"
#include "platform/sdl/render/SdlGraphics.h"

namespace {

int runGame(const std::string& arguments) {
    std::string command = std::string("'") + TAVORA_EXE + "' " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which matches neither the 0 nor the 2 expected
    // below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameExecutable, DrawsFramesAndSavesTheLastAsPng) {
    tvtest::TempDir dir("tavora-run-");
    std::string shot = (dir.path / "x.png").string();
    ASSERT_EQ(runGame("--frames 30 --screenshot '" + shot + "'"), 0);
    tv::Size size = tv::pngSize(shot);
    EXPECT_EQ(size.w, 1024);
    EXPECT_EQ(size.h, 768);
}

TEST(GameExecutable, RefusesUnknownOptions) {
    EXPECT_EQ(runGame("--no-such-option"), 2);
    EXPECT_EQ(runGame("--frames many"), 2);
    EXPECT_EQ(runGame("--frames"), 2);
}

}  // namespace
