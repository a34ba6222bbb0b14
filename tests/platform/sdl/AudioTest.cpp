/*
 * Checks sound playback with a generated one-second tone in place of real assets. The fixture
 * writes the tone into a fresh folder before a test runs, the test opens its own audio object on
 * that folder, and the handles that play returns are then asked whether they still sound. Handles
 * and audio object have separate lifetimes, so a handle may refer to a channel that was reused or
 * a mixer that is gone. The last test changes the audio driver in the environment, which the whole
 * process shares.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "CanvasSupport.h"
#include "platform/sdl/SdlAudio.h"

namespace {

// A second of a quiet tone as 16-bit mono WAV; the mixer reads it whatever the file is called.
void writeTone(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 36 bytes of headers plus two per sample, so
    // 36 + 44100 = 44136.
    out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8);
    // Sixteen bytes of format: PCM, one channel, the rate, 44100 bytes a second, 2 bytes a frame,
    // 16 bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(samples * 2);
    // A square wave with a period of 50 samples, which is 22050 / 50 = 441 Hz.
    for (std::uint32_t i = 0; i < samples; ++i) u16(std::uint16_t((i % 50) < 25 ? 2000 : -2000));
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override { writeTone(assets.path / "snd" / "Tone.ogg"); }
    tvtest::TempDir assets{"tavora-audio-"};
};

TEST_F(AudioTest, PlaysStopsAndTellsWhichSound) {
    tv::SdlAudio audio(assets.str());
    ASSERT_TRUE(audio.hasDevice()) << "the dummy audio driver should open";
    auto a = audio.play("Tone");
    auto b = audio.play("Tone");
    EXPECT_EQ(a->sound(), "Tone");
    EXPECT_TRUE(a->playing());
    EXPECT_TRUE(b->playing());
    a->stop();
    EXPECT_FALSE(a->playing());
    EXPECT_TRUE(b->playing());  // stopping one play leaves the others
    a->stop();                  // twice is harmless
}

TEST_F(AudioTest, AStoppedHandleNeverStopsALaterSoundOnItsChannel) {
    tv::SdlAudio audio(assets.str());
    auto first = audio.play("Tone");
    first->stop();
    auto second = audio.play("Tone");  // most likely on the channel the first one left
    first->stop();
    EXPECT_TRUE(second->playing());
    EXPECT_FALSE(first->playing());
}

TEST_F(AudioTest, ASoundIsLetGoOnlyOnceItHasStoppedPlaying) {
    tv::SdlAudio audio(assets.str());
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("Tone");
    EXPECT_TRUE(audio.holds("Tone"));
    // Starts as true so that the next call has to clear it; it reports whether an unlisted sound
    // had to stay because it still plays.
    bool left = true;
    EXPECT_EQ(audio.releaseExcept({"Tone"}, left), 0u);
    EXPECT_FALSE(left);
    EXPECT_TRUE(audio.holds("Tone"));
    auto playing = audio.play("Tone");
    EXPECT_EQ(audio.releaseExcept({}, left), 0u);
    EXPECT_TRUE(left) << "freeing it now would cut it off";
    EXPECT_TRUE(playing->playing());
    playing->stop();
    EXPECT_EQ(audio.releaseExcept({}, left), 1u);
    EXPECT_FALSE(left);
    EXPECT_FALSE(audio.holds("Tone"));
    EXPECT_TRUE(audio.play("Tone")->playing()) << "decoded again when played again";
}

TEST_F(AudioTest, VolumeIsClampedAndKept) {
    tv::SdlAudio audio(assets.str());
    auto playing = audio.play("Tone");
    audio.setVolume(0.25);
    EXPECT_DOUBLE_EQ(audio.volume(), 0.25);
    audio.setVolume(3);
    EXPECT_DOUBLE_EQ(audio.volume(), 1.0);
    audio.setVolume(-1);
    EXPECT_DOUBLE_EQ(audio.volume(), 0.0);
    EXPECT_TRUE(playing->playing());  // a silent volume still plays
}

TEST_F(AudioTest, MissingSoundsAndTheSilentChannelPlayNothing) {
    tv::SdlAudio audio(assets.str());
    auto missing = audio.play("NoSuchSound");
    EXPECT_FALSE(missing->playing());
    EXPECT_EQ(missing->sound(), "NoSuchSound");
    auto silent = audio.silent();
    EXPECT_FALSE(silent->playing());
    EXPECT_EQ(silent->sound(), "");
    silent->stop();
}

TEST_F(AudioTest, ManySoundsAtOnceAllStart) {
    tv::SdlAudio audio(assets.str());
    std::vector<tv::ChannelPtr> channels;
    for (int i = 0; i < 40; ++i) channels.push_back(audio.play("Tone"));
    for (auto& c : channels) EXPECT_TRUE(c->playing());
}

TEST_F(AudioTest, HandlesOutliveTheMixer) {
    tv::ChannelPtr kept;
    {
        tv::SdlAudio audio(assets.str());
        // The handle leaves the block alive while the audio object is destroyed at the closing
        // brace.
        kept = audio.play("Tone");
    }
    EXPECT_FALSE(kept->playing());
    kept->stop();
}

TEST(AudioWithoutDevice, PlaysSilently) {
    // A driver that does not exist: no device at all, as on a server.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        tv::SdlAudio audio("/nonexistent");
        EXPECT_FALSE(audio.hasDevice());
        auto c = audio.play("Tone");
        EXPECT_FALSE(c->playing());
        c->stop();
        audio.setVolume(0.5);
        EXPECT_DOUBLE_EQ(audio.volume(), 0.5);
    }
    // Tests that run later in this process need a driver that opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
