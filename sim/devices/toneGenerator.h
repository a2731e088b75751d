#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How the host makes a note's sound. Each call starts the sound on a thread of its own and
// returns at once; a player that is missing or fails just ends its thread.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // A host player run with an argument list (the first item is the program).
    virtual void play(const std::vector<std::string>& arguments) = 0;
    // The host beep.
    virtual void beep(int frequency, int milliseconds) = 0;
};

// Single notes: a tone word names a note and a length code; the gate and tempo attributes say
// how long notes last and how much of that they sound. One note at a time.
class ToneGenerator {
public:
    enum class Host { beep, aplay, afplay, silent }; // Windows, Linux, macOS, others
    // Runs `done` once after `seconds`, on any thread; the real one is a one-shot timer on a
    // thread of its own, so that a busy GUI thread never holds a note's end back.
    using NoteTimer = std::function<void(double seconds, std::function<void()> done)>;

    // A tone word worked out for the current attributes.
    struct Note {
        int number;        // 0-127
        bool rest;         // decoded; nothing depends on it
        int code;          // 0-13
        double lengthMs;   // the note's full length
        double seconds;    // the same in seconds: when the note-playing flag clears
        double sounding;   // seconds the sound lasts: length x gate / 15
        int frequency;     // for the beep
    };

    ToneGenerator(Host host, SoundOutput& output, NoteTimer noteTimer);

    // Nothing for a word that is ignored (note above 127, code above 13).
    static std::optional<Note> decode(int tone, int gate, int tempo);
    // The player's argument list for a note on Linux or macOS; empty elsewhere, and for a
    // note that sounds for no time.
    static std::vector<std::string> playerArguments(Host host, double sounding, int note);

    void play_tone(int tone);
    void set_tone_attributes(int data);
    bool check_note_finished() const { return playing->load(); }

    int gate = 100; // fifteenths of the length; 100 until a program sets it
    int tempo = 30;

private:
    Host host;
    SoundOutput& output;
    NoteTimer noteTimer;
    // Written by the GUI thread and by the notes' one-shot timers, which hold it too: a timer
    // may outlive the generator.
    std::shared_ptr<std::atomic<bool>> playing = std::make_shared<std::atomic<bool>>(false);
};
