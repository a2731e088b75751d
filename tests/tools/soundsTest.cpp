// The note files the tone generator plays: one per note 0..127, each a
// 16-bit mono PCM WAV at 44100 samples per second, at least two seconds
// long, at the note's equal-tempered pitch, starting and ending in silence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Wave {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t littleEndian(const std::vector<unsigned char> &bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Reads a RIFF WAVE file; gives nothing when the file is not one.
std::optional<Wave> readWave(const std::string &path, std::string &why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "no RIFF WAVE header";
        return std::nullopt;
    }
    if (littleEndian(bytes, 4, 4) + 8 != bytes.size()) {
        why = "RIFF size does not match the file";
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(reinterpret_cast<const char *>(bytes.data() + at), 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            why = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            wave.format = static_cast<int>(littleEndian(bytes, body, 2));
            wave.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wave.sampleRate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            const std::uint32_t byteRate = littleEndian(bytes, body + 8, 4);
            const std::uint32_t blockAlign = littleEndian(bytes, body + 12, 2);
            wave.bitsPerSample = static_cast<int>(littleEndian(bytes, body + 14, 2));
            const std::uint32_t frame = static_cast<std::uint32_t>(wave.channels * wave.bitsPerSample / 8);
            if (blockAlign != frame || byteRate != frame * static_cast<std::uint32_t>(wave.sampleRate)) {
                why = "inconsistent format chunk";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wave.bitsPerSample != 16) {
                why = "data before a 16-bit format chunk";
                return std::nullopt;
            }
            for (std::size_t i = 0; i + 1 < size; i += 2)
                wave.samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, body + i, 2)));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        why = "missing fmt or data chunk";
        return std::nullopt;
    }
    return wave;
}

// The pitch from the rising zero crossings, each placed between its two
// samples by linear interpolation: whole periods between the first and the
// last crossing over the time between them.
double measuredPitch(const std::vector<std::int16_t> &samples, std::size_t from, std::size_t to, int sampleRate)
{
    double first = -1;
    double last = -1;
    long periods = -1;
    for (std::size_t i = from + 1; i < to; ++i) {
        const int a = samples[i - 1];
        const int b = samples[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + static_cast<double>(-a) / (b - a);
            if (first < 0)
                first = at;
            last = at;
            ++periods;
        }
    }
    if (periods < 2)
        return 0;
    return periods * sampleRate / (last - first);
}

double notePitch(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace

TEST(Sounds, EveryNoteIsAWaveAtItsPitch)
{
    int checked = 0;
    for (int note = 0; note <= 127; ++note) {
        SCOPED_TRACE("note " + std::to_string(note));
        std::string why;
        const auto wave = readWave(TAVIK_RUN_DIR "/sounds/" + std::to_string(note) + ".wav", why);
        ASSERT_TRUE(wave.has_value()) << why;
        EXPECT_EQ(wave->format, 1);  // PCM
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->sampleRate, 44100);
        EXPECT_EQ(wave->bitsPerSample, 16);
        const auto &s = wave->samples;
        ASSERT_GE(s.size(), 2u * 44100u);

        // The steady part: past the attack, before the release.
        const std::size_t margin = 44100 / 10;
        const double pitch = measuredPitch(s, margin, s.size() - margin, 44100);
        const double expected = notePitch(note);
        // Within 5 cents of the equal-tempered pitch.
        EXPECT_NEAR(1200.0 * std::log2(pitch / expected), 0.0, 5.0) << "measured " << pitch << " Hz, want " << expected;

        // Audible in the middle, silent at both ends so a cut-off never clicks.
        int loudest = 0;
        for (std::size_t i = margin; i < s.size() - margin; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
        EXPECT_GT(loudest, 32767 / 10);
        EXPECT_LE(std::abs(static_cast<int>(s.front())), 32767 / 100);
        EXPECT_LE(std::abs(static_cast<int>(s.back())), 32767 / 100);
        ++checked;
    }
    EXPECT_EQ(checked, 128);
}
