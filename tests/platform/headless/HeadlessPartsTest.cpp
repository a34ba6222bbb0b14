// The headless services on their own: the clock, randomness, sound durations, JSON, pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "VorbisFixture.h"
#include "platform/core/Json.h"
#include "platform/headless/Harness.h"
#include "platform/headless/OggDuration.h"

using namespace tv;

// Each written file must read back as its sample count over its rate, and a file that yields no
// count gives nullopt, not a zero length.
TEST(OggDuration, ComesFromTheVorbisStreamsSampleCount) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("tavora-ogg-length-" + std::to_string(::getpid())))
                          .string();
    std::filesystem::create_directories(dir);
    // The expected length is samples * 1000 / rate: 55125 at 22050 Hz is 2500 ms, 12000 at 8000 Hz
    // is 1500 ms. The 10 ms case would show any rounding to coarser units.
    const std::tuple<long, long, Millis> cases[] = {
        {22050, 55125, 2500}, {8000, 12000, 1500}, {44100, 441, 10}};
    for (auto [rate, samples, ms] : cases) {
        std::string file = dir + "/s" + std::to_string(rate) + ".ogg";
        ASSERT_TRUE(tvtest::writeVorbis(file, rate, samples));
        EXPECT_EQ(oggFileDurationMs(file), ms) << rate << " Hz, " << samples << " samples";
    }
    std::ofstream(dir + "/wave.ogg", std::ios::binary) << "RIFF....WAVE";
    // The explicit length of 6 keeps the two zero bytes, which a plain literal would lose. The
    // file starts like an Ogg page and then ends.
    std::ofstream(dir + "/cut.ogg", std::ios::binary) << std::string("OggS\0\0", 6);
    for (const char* broken : {"/wave.ogg", "/cut.ogg", "/absent.ogg"})
        EXPECT_EQ(oggFileDurationMs(dir + broken), std::nullopt) << broken;
    std::filesystem::remove_all(dir);
}

TEST(RecordingAudio, ASoundLastsItsFilesDurationOrOneSecond) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tavora-ogg-test-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir + "/snd");
    // 12000 samples at 8000 Hz make the 1500 ms expected below. The sound is asked for as "Claps",
    // so the snd folder and the .ogg ending are added by the lookup.
    ASSERT_TRUE(tvtest::writeVorbis(dir + "/snd/Claps.ogg", 8000, 12000));
    HeadlessOptions options;
    options.assetDir = dir;
    Harness h(nullptr, options);
    EXPECT_EQ(h.headless().audio().durationOf("Claps"), 1500);
    EXPECT_EQ(h.headless().audio().durationOf("NoSuchFile"), RecordingAudio::kDefaultDurationMs);
    // Silence is a real channel object, so a caller can question it like any other without a null
    // check.
    auto silent = h.headless().audio().silent();
    EXPECT_FALSE(silent->playing());
    EXPECT_EQ(silent->sound(), "");
    std::filesystem::remove_all(dir);
}

TEST(VirtualClock, LocalTimeMovesWithVirtualTime) {
    Harness h(nullptr);
    LocalDateTime start;
    // One second before the year ends, so advancing 1500 ms has to carry through every field from
    // second to year and leave 500 ms over.
    start.year = 2024, start.month = 12, start.day = 31, start.hour = 23, start.minute = 59,
    start.second = 59;
    h.headless().clock().setLocal(start);
    h.advance(1500);
    LocalDateTime t = h.headless().clock().localNow();
    EXPECT_EQ(t.iso(), "2025-01-01T00:00:00");
    EXPECT_EQ(t.millisecond, 500);
    EXPECT_EQ(t.weekday, 3);  // a Wednesday
    // Setting the local time leaves the running count alone: it shows only the 1500 ms advanced.
    EXPECT_EQ(h.headless().clock().nowMs(), 1500);
    EXPECT_EQ(civilFromMs(0).iso(), "1970-01-01T00:00:00");
    // Times before 1970 round down: -1 ms belongs to the last second of 1969, where division
    // towards zero would give midnight of 1 January 1970.
    EXPECT_EQ(civilFromMs(-1).iso(), "1969-12-31T23:59:59");
    // The day count times 86400000 ms must lead back to the same date. 2000 is a leap year
    // although it divides by 100, because it also divides by 400.
    EXPECT_EQ(civilFromMs(daysFromCivil(2000, 2, 29) * 86400000).iso(), "2000-02-29T00:00:00");
}

TEST(SeededRandom, TheSameSeedGivesTheSameSequenceInZeroToOne) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        // One difference is enough; after it the short circuit stops drawing from c, while a and b
        // go on in step.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Json, StringsAreAlwaysValidJson) {
    // Valid UTF-8 passes through unchanged, and broken input becomes U+FFFD (EF BF BD). A sequence
    // cut short counts once, but C0 can't begin a character and A0 can't follow ED, so there each
    // byte is replaced by itself: two and three marks.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\", "\"quote \\\" and \\\\\""},
        {"line\nbreak\ttab\r", "\"line\\nbreak\\ttab\\r\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\""},  // one for the whole broken sequence
        {"cut \xE2\x82 mid", "\"cut \xEF\xBF\xBD mid\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(jsonString(in), out) << in;
    EXPECT_EQ(jsonNumber(3), "3");
    EXPECT_EQ(jsonNumber(-0.1), "-0.1");
    EXPECT_EQ(jsonNumber(1e300), "1e+300");
    // The sum isn't the double nearest 0.3, so it needs all 17 digits to read back as the same
    // value, while -0.1 above stays short.
    EXPECT_EQ(jsonNumber(0.1 + 0.2), "0.30000000000000004");
    // JSON has no spelling for NaN, so null stands in for it.
    EXPECT_EQ(jsonNumber(std::nan("")), "null");
}

TEST(HeadlessScreenshot, DrawsTheStageIntoAPngOrSaysWhyNot) {
    Harness h([](Runtime& rt) {
        rt.stage().addChild(
            std::make_shared<RectShape>("red", Size{512, 384}, Color::rgb(0xFF0000)));
    });
    h.start();
    std::string file = (std::filesystem::temp_directory_path() /
                        ("tavora-headless-shot-" + std::to_string(::getpid()) + ".png"))
                           .string();
    // A leftover file of the same name could otherwise pass for this run's picture.
    std::filesystem::remove(file);
    Outcome shot = h.screenshot(file);
#ifdef TAVORA_HEADLESS_RENDERS
    ASSERT_TRUE(shot) << shot.error;
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file begins with the byte 0x89, so its three letters sit at offsets 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(file);
#else
    // A build without the renderer must fail with a reason the caller can show, not report success
    // with no file.
    EXPECT_FALSE(shot);
    EXPECT_NE(shot.error.find("software renderer"), std::string::npos);
#endif
}
