#include "devices/toneGenerator.h"

#include <cmath>
#include <cstdio>

ToneGenerator::ToneGenerator(Host host_, SoundOutput& output_, NoteTimer noteTimer_)
    : host(host_), output(output_), noteTimer(std::move(noteTimer_))
{
}

std::optional<ToneGenerator::Note> ToneGenerator::decode(int tone, int gate, int tempo)
{
    Note n{};
    n.number = (tone >> 8) & 0xFF;
    n.rest = (tone & 0x80) != 0;
    n.code = tone & 0x0F;
    if (n.number > 127 || n.code > 13)
        return std::nullopt;
    const int d = 13 - n.code;
    const int base = 480000 / tempo; // whole milliseconds
    n.lengthMs = base / std::pow(2.0, d / 2);
    if (d % 2 == 0)
        n.lengthMs *= 1.5; // a dotted length
    n.seconds = n.lengthMs / 1000;
    n.sounding = n.seconds * gate / 15;
    // 1.059 per step, as the machine always had it, not the exact semitone.
    n.frequency = static_cast<int>(std::floor(440 * std::pow(1.059, n.number - 69)));
    return n;
}

namespace {

// A length in seconds as the player reads it: at most six significant digits, no trailing
// zeros (0.375, 13.3333).
std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

std::vector<std::string> ToneGenerator::playerArguments(Host host, double sounding, int note)
{
    const std::string file = "sounds/" + std::to_string(note) + ".wav";
    switch (host) {
    case Host::aplay: {
        // The idle scheduling policy keeps the player from competing with the run loop.
        const auto samples = static_cast<long long>(std::floor(sounding * 44100));
        // aplay reads a count of 0 as no limit at all and would play the whole file.
        if (samples <= 0)
            return {};
        return {"chrt", "-i", "0", "aplay", "-q", "-s", std::to_string(samples), file};
    }
    case Host::afplay:
        if (sounding <= 0)
            return {}; // nothing to sound, so no player
        return {"afplay", file, "-t", secondsText(sounding)};
    case Host::beep:
    case Host::silent:
        break;
    }
    return {};
}

void ToneGenerator::play_tone(int tone)
{
    const std::optional<Note> note = decode(tone, gate, tempo);
    if (!note)
        return;
    // A note within its length is never cut short; the new one is dropped, not queued.
    if (playing->load())
        return;
    playing->store(true); // before the timer starts, so its clear always comes after
    noteTimer(note->seconds, [flag = playing] { flag->store(false); });
    // A note that sounds for no time (gate 0) still lasts its length, but starts no sound.
    switch (host) {
    case Host::beep:
        if (const int milliseconds = static_cast<int>(std::floor(note->sounding * 1000)); milliseconds > 0)
            output.beep(note->frequency, milliseconds);
        break;
    case Host::aplay:
    case Host::afplay:
        if (const std::vector<std::string> arguments = playerArguments(host, note->sounding, note->number);
            !arguments.empty())
            output.play(arguments);
        break;
    case Host::silent:
        break;
    }
}

void ToneGenerator::set_tone_attributes(int data)
{
    gate = (data >> 8) & 0x0F;
    tempo = (data & 0xFF) + 30;
}
