/*
 * Turns the tone generator's requests into recorded notes: the timer keeps the length and an end
 * time, play pairs that length with a number, and endDue runs the callbacks that have come due.
 */
#include "batch/noteRecorder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

void NoteRecorder::play(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return;
    const std::string name = std::filesystem::path(arguments.back()).stem().string();
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole stem must parse as an integer: 60.wav gives 60, while 60a.wav records no note.
    if (error == std::errc() && end == name.data() + name.size())
        played.push_back({number, pendingSeconds * 1000.0});
}

ToneGenerator::NoteTimer NoteRecorder::timer()
{
    return [this](double seconds, std::function<void()> done) {
        pendingSeconds = seconds;
        endings.emplace_back(clock + seconds, std::move(done));
    };
}

void NoteRecorder::endDue(double now)
{
    const auto due = std::stable_partition(endings.begin(), endings.end(),
                                           [now](const auto& ending) { return ending.first > now; });
    // Moved out of the list before any is called, since a callback may ask the timer for another
    // note and so append to endings.
    std::vector<std::pair<double, std::function<void()>>> ended(std::make_move_iterator(due),
                                                                std::make_move_iterator(endings.end()));
    endings.erase(due, endings.end());
    for (auto& ending : ended)
        ending.second();
}
