/*
 * Turns the generator's timer and play calls into a list of notes, plus callbacks that fall due on
 * machine time. The timer has to be asked before play, since play takes its length from the latest
 * request.
 */
#include "batch/noteRecorder.h"

#include <QFileInfo>

#include <algorithm>

void NoteRecorder::play(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return;
    bool ok = false;
    const int number = QFileInfo(arguments.last()).completeBaseName().toInt(&ok);
    if (ok)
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
    // Due endings are moved out and erased before any is run: a callback that asks for another
    // timer appends to endings, which would upset a loop over it.
    const auto due = std::stable_partition(endings.begin(), endings.end(),
                                           [now](const auto& ending) { return ending.first > now; });
    std::vector<std::pair<double, std::function<void()>>> ended(std::make_move_iterator(due),
                                                                std::make_move_iterator(endings.end()));
    endings.erase(due, endings.end());
    for (auto& ending : ended)
        ending.second();
}
