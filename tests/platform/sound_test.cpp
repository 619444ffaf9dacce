// The SDL cue player on SDL's disk audio driver, which writes the mixed output
// to a file in the device's format (signed 16-bit stereo, 44100 Hz) at the pace
// of a real device.
#include "platform/sdl/sdl_sound.h"
#include "platform/wav_check.h"
#include "core/bytes.h"

#include "support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A RIFF WAVE file of PCM frames, each channel one sample of `bits` bits.
std::vector<uint8_t> wave(uint32_t rate, uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    put_u32(out, 36 + (uint32_t)data.size());
    for (char c : std::string("WAVEfmt ")) out.push_back((uint8_t)c);
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, channels);
    put_u32(out, rate);
    put_u32(out, rate * channels * bits / 8);
    put_u16(out, (uint16_t)(channels * bits / 8));
    put_u16(out, bits);
    for (char c : std::string("data")) out.push_back((uint8_t)c);
    put_u32(out, (uint32_t)data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// One second of a constant 1000 in the device's own format.
std::vector<uint8_t> long_cue()
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 44100 * 2; i++) put_u16(data, 1000);
    return wave(44100, 2, 16, data);
}

// A tenth of a second of unsigned 8-bit mono at 22050 Hz, level 0xC0: near
// 16384 once converted.
std::vector<uint8_t> short_cue()
{
    return wave(22050, 1, 8, std::vector<uint8_t>(2205, 0xC0));
}


// Little-endian field of a built file, rewritten in place.
void set_u16(std::vector<uint8_t>& file, size_t at, uint16_t value)
{
    file[at] = (uint8_t)value;
    file[at + 1] = (uint8_t)(value >> 8);
}
void set_u32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    set_u16(file, at, (uint16_t)value);
    set_u16(file, at + 2, (uint16_t)(value >> 16));
}

// Offsets in the file wave() builds.
constexpr size_t FORMAT_TAG = 20, CHANNELS = 22, RATE = 24, BLOCK = 32, BITS = 34, DATA_LENGTH = 40;

TEST(WavCheck, TakesWhatThePlayersCanAndNothingElse)
{
    std::vector<uint8_t> good = wave(22050, 1, 16, std::vector<uint8_t>(100, 7));
    WavInfo info = {};
    ASSERT_EQ(wav_check(good.data(), good.size(), &info), nullptr);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.rate, 22050u);
    EXPECT_EQ(info.data_offset, 44u);
    EXPECT_EQ(info.data_bytes, 100u);
    EXPECT_FALSE(sdl_sound_decode(good.data(), good.size()).empty()) << "a checked cue reaches the device format";

    // A chunk the player does not know is skipped, padded to an even length.
    std::vector<uint8_t> listed(good.begin(), good.begin() + 36);
    for (char b : std::string("LIST\x03\0\0\0abc\0", 12)) listed.push_back((uint8_t)b);
    listed.insert(listed.end(), good.begin() + 36, good.end());
    EXPECT_EQ(wav_check(listed.data(), listed.size(), &info), nullptr);
    EXPECT_EQ(info.data_offset, 56u);

    // An odd byte after the last whole stereo frame is left out.
    std::vector<uint8_t> stereo = wave(8000, 2, 8, std::vector<uint8_t>(9, 0x80));
    ASSERT_EQ(wav_check(stereo.data(), stereo.size(), &info), nullptr);
    EXPECT_EQ(info.data_bytes, 8u);

    struct Case {
        const char* name;
        size_t at;  // field to rewrite, 0 for none
        uint32_t value;
        bool wide;
        size_t keep;  // bytes of the file kept, 0 for all
    };
    const Case bad[] = {
        {"data length near 4 GiB", DATA_LENGTH, 0xFFFFFFF0u, true, 0},
        {"data one byte past the end", DATA_LENGTH, 101, true, 0},
        {"no channels", CHANNELS, 0, false, 0},
        {"three channels", CHANNELS, 3, false, 0},
        {"65535 channels", CHANNELS, 65535, false, 0},
        {"rate 0", RATE, 0, true, 0},
        {"rate 1", RATE, 1, true, 0},
        {"rate 4 GHz", RATE, 0xFFFFFFFFu, true, 0},
        {"rate 1 MHz", RATE, 1000000, true, 0},
        {"not PCM", FORMAT_TAG, 3, false, 0},
        {"24-bit", BITS, 24, false, 0},
        {"block size too large", BLOCK, 64, false, 0},
        {"truncated inside the format", 0, 0, false, 30},
        {"no data chunk", 0, 0, false, 36},
        {"header only", 0, 0, false, 12},
        {"shorter than a header", 0, 0, false, 7},
    };
    for (const Case& c : bad) {
        std::vector<uint8_t> file = good;
        if (c.at && c.wide) set_u32(file, c.at, c.value);
        if (c.at && !c.wide) set_u16(file, c.at, (uint16_t)c.value);
        if (c.keep) file.resize(c.keep);
        EXPECT_NE(wav_check(file.data(), file.size()), nullptr) << c.name;
        EXPECT_TRUE(sdl_sound_decode(file.data(), file.size()).empty()) << c.name;
    }
    std::vector<uint8_t> not_wave = good;
    not_wave[8] = 'X';
    EXPECT_NE(wav_check(not_wave.data(), not_wave.size()), nullptr);
}

// The left channel of what the disk driver has written so far; the right one
// is the same.
std::vector<int16_t> left_channel(const std::string& output)
{
    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        left.push_back((int16_t)((uint8_t)bytes[i] | ((uint8_t)bytes[i + 1] << 8)));
    return left;
}

class SdlSound : public testing::Test {
protected:
    void SetUp() override
    {
        output = dir.file("output.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_TRUE(sdl_sound_open()) << SDL_GetError();
    }
    void TearDown() override { sdl_sound_close(); }

    // The left channel of everything written.
    std::vector<int16_t> written()
    {
        sdl_sound_close();
        return left_channel(output);
    }

    TempDir dir;
    std::string output;
};

// Runs of at least 64 samples of a kind: how often a kind starts again.
struct Runs {
    size_t long_samples = 0, short_samples = 0;
    size_t first_short = SIZE_MAX;
    size_t long_after_short = 0;
};

Runs runs(const std::vector<int16_t>& samples)
{
    Runs r;
    for (size_t i = 0; i < samples.size(); i++) {
        int16_t s = samples[i];
        if (s == 1000) {
            r.long_samples++;
            if (i > r.first_short) r.long_after_short++;
        } else if (s > 12000 && s < 20000) {
            r.short_samples++;
            if (r.first_short == SIZE_MAX) r.first_short = i;
        }
    }
    return r;
}

TEST_F(SdlSound, NewCueCutsTheOnePlaying)
{
    std::string first = dir.write("long.wav", long_cue());
    std::string second = dir.write("short.wav", short_cue());
    sdl_sound_play(first.c_str());
    SDL_Delay(250);
    sdl_sound_play(second.c_str());
    SDL_Delay(400);
    Runs r = runs(written());
    EXPECT_GT(r.long_samples, 2000u) << "the first cue played";
    EXPECT_LT(r.long_samples, 44100u * 3 / 4) << "and was cut short";
    EXPECT_GT(r.short_samples, 3000u) << "the second cue played";
    EXPECT_LT(r.short_samples, 4410u + 200u) << "once";
    EXPECT_EQ(r.long_after_short, 0u) << "the first cue never came back";
}

TEST_F(SdlSound, MissingOrUnreadableCuePlaysNothing)
{
    std::string first = dir.write("long.wav", long_cue());
    std::string broken = dir.write("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    sdl_sound_play(first.c_str());
    SDL_Delay(200);
    sdl_sound_play(dir.file("missing.wav").c_str());
    sdl_sound_play(broken.c_str());
    sdl_sound_play(broken.c_str());
    SDL_Delay(300);
    std::vector<int16_t> samples = written();
    Runs r = runs(samples);
    EXPECT_GT(r.long_samples, 2000u);
    EXPECT_LT(r.long_samples, 44100u * 3 / 4);
    EXPECT_EQ(r.short_samples, 0u);
    // After the cut only silence is written.
    size_t last_sound = 0;
    for (size_t i = 0; i < samples.size(); i++)
        if (samples[i] != 0) last_sound = i;
    EXPECT_LT(last_sound + 4410, samples.size()) << "a tenth of a second of silence at least";
}

// The left channel from the first sample that is not silence, once the file
// holds at least `samples` of them after it (the disk driver writes in real
// time; a generous limit, never a fixed sleep).
std::vector<int16_t> from_first_sound(const std::string& output, size_t samples)
{
    std::vector<int16_t> left;
    for (int tries = 0; tries < 2000; tries++) {
        std::vector<int16_t> all = left_channel(output);
        auto first = std::find_if(all.begin(), all.end(), [](int16_t s) { return s != 0; });
        left.assign(first, all.end());
        if (left.size() >= samples) return left;
        SDL_Delay(10);
    }
    return left;
}

// The cues as the game ships them (16-bit mono at 22050 Hz, resampled to the
// device's 44100) must be heard to their last sample: the tail the resampler
// held back used to be lost, about 23 ms, ending each cue with a click.
TEST_F(SdlSound, CuesPlayToTheirLastSample)
{
    struct Case {
        const char* name;
        std::vector<int16_t> cue;
    } cases[] = {
        {"a slow wave at full length up to its very end", {}},
        {"a level that holds to the last sample", std::vector<int16_t>(2205, 12000)},
    };
    for (int i = 0; i < 4410; i++) cases[0].cue.push_back((int16_t)(9000.0 * std::sin(i * 0.01) + 10000.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data;
        for (int16_t v : c.cue) put_u16(data, (uint16_t)v);
        std::string path = dir.write("cue.wav", wave(22050, 1, 16, data));
        sdl_sound_close();
        std::remove(output.c_str());
        ASSERT_TRUE(sdl_sound_open()) << SDL_GetError();
        sdl_sound_play(path.c_str());
        const size_t length = c.cue.size() * 2;  // twice the frames at twice the rate
        std::vector<int16_t> heard = from_first_sound(output, length + 4096);
        sdl_sound_close();
        ASSERT_GE(heard.size(), length + 4096) << "the device wrote too little";
        size_t wrong = 0;
        for (size_t k = 0; k < c.cue.size(); k++) {
            // Every second output sample falls on an input sample.
            if (std::abs(heard[2 * k] - c.cue[k]) > 400 && wrong++ < 5)
                ADD_FAILURE() << "sample " << k << " of " << c.cue.size() << ": expected about " << c.cue[k]
                              << ", heard " << heard[2 * k];
        }
        EXPECT_EQ(wrong, 0u);
        // After the cue only silence, up to the resampler's ring of a few samples.
        for (size_t k = length + 64; k < length + 4096; k++)
            ASSERT_LT(std::abs(heard[k]), 64) << "after the cue, sample " << k - length;
    }
}

}  // namespace
