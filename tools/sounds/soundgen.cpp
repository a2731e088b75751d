// Writes the note files the simulator's tone generator plays: sounds/0.wav ... sounds/127.wav.
// Each note is a soft organ-like tone at its equal-tempered pitch (note 69 = 440 Hz), 16-bit PCM
// mono at 44100 samples per second. The host player is told how many samples to play, so the
// files are long enough for ordinary notes; the envelope rises and falls smoothly at both ends so
// that starting and ending the file never clicks.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
constexpr double lengthSeconds = 4.0;
constexpr double attackSeconds = 0.005;
constexpr double releaseSeconds = 0.030;
constexpr double peak = 0.45;  // of full scale: leaves headroom for the harmonic

double noteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<std::int16_t> synthesise(int note)
{
    const double f = noteFrequency(note);
    const int count = static_cast<int>(lengthSeconds * sampleRate);
    const int attack = static_cast<int>(attackSeconds * sampleRate);
    const int release = static_cast<int>(releaseSeconds * sampleRate);
    // A weak octave adds warmth, but only where it stays well below the Nyquist limit.
    const double octave = (2.0 * f < 0.4 * sampleRate) ? 0.18 : 0.0;

    std::vector<std::int16_t> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double envelope = std::exp(-0.25 * t);  // a gentle fade keeps long notes from droning
        if (i < attack)
            envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack);
        if (i >= count - release)
            envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * (count - 1 - i) / release);
        const double phase = 2.0 * std::numbers::pi * f * t;
        const double value = peak * envelope * (std::sin(phase) + octave * std::sin(2.0 * phase));
        samples[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLittleEndian(out, 16, 4);              // size of the format chunk
    putLittleEndian(out, 1, 2);               // PCM
    putLittleEndian(out, 1, 2);               // mono
    putLittleEndian(out, sampleRate, 4);
    putLittleEndian(out, sampleRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);               // bytes per frame
    putLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (const std::int16_t s : samples)
        putLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: soundgen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << folder << ": " << ec.message() << '\n';
        return 1;
    }
    for (int note = 0; note <= 127; ++note) {
        const auto path = folder / (std::to_string(note) + ".wav");
        if (!writeWave(path, synthesise(note))) {
            std::cerr << "soundgen: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
