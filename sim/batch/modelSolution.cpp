/*
 * Completes cases whose expected values are left to a model program. The program is checked first;
 * then each case that asks for values gets a run of its own on that case's inputs, and the results
 * it names are copied into its expectations. The first failure gives up the whole set with a
 * reason, and the caller's cases stay as they were, since the filling is done on a copy.
 */
#include "batch/modelSolution.h"

#include "batch/batchSession.h"
#include "batch/stopSignals.h"

namespace {

using What = GradeCase::SolutionSpot::What;

// A word of a run: where a placeholder stands in the expected memory, it takes the model's.
void placeCell(GradeCase::Words& memory, int cell, int word)
{
    // Finds the first run that starts after the cell, so the one before it is the last that starts
    // at or below it. With runs at 16 and 32, cell 18 lands in the run at 16, offset 2.
    auto run = memory.upper_bound(cell);
    --run; // the run that holds the cell: the file placed it
    run->second[static_cast<std::size_t>(cell - run->first)] = word;
}

} // namespace

std::optional<GradeCases> ModelSolution::fillIn(const GradeCases& cases, const FileGrade::Tapes& tapes,
                                                const PreparedProgram& model, const std::string& name,
                                                const std::filesystem::path& workingDir,
                                                std::optional<std::uint32_t> seed, std::string* error, int stopFd)
{
    // Returns the empty result itself, so a caller can report and leave in one statement; `error`
    // may be null.
    const auto fail = [&](const std::string& why) -> std::optional<GradeCases> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (model.unreadable())
        return fail("the model solution " + *model.unreadable());
    if (!model.loadPath())
        return fail("the model solution " + name + " does not assemble"
                    + (model.messages().empty() ? std::string() : ": " + model.messages().front()));
    GradeCases filled = cases;
    for (GradeCase& c : filled.cases) {
        if (c.expect.fromSolution.empty())
            continue;
        RunInputs inputs = FileGrade::inputsOf(c, seed);
        inputs.stopFd = stopFd;
        std::optional<tapeunit::TapeImage> tape;
        if (c.tape)
            tape = tapes.at(*c.tape);
        BatchSession session(inputs, tape, workingDir.string());
        const RunResult run = session.run(*model.loadPath());
        // Asked before the results are used, so a run cut short by a stop never supplies expected
        // values.
        if (StopSignals::raised(stopFd))
            return fail("the model solution " + name + " was stopped");
        if (!run.loaded)
            return fail("the model solution " + name + " did not load: " + run.stop);
        GradeCase::Expect& expect = c.expect;
        for (const GradeCase::SolutionSpot& spot : expect.fromSolution) {
            switch (spot.what) {
            case What::stop: expect.stop = run.stop; break;
            case What::reg: expect.registers[spot.index] = run.registers[static_cast<std::size_t>(spot.index)]; break;
            case What::cell:
            case What::cellRun:
                placeCell(expect.memory, spot.index, run.memory[static_cast<std::size_t>(spot.index)]);
                break;
            case What::console: expect.console = run.transcript; break;
            case What::notes:
                // Sets an empty list first: a model that plays nothing leaves an expectation of no
                // notes, not an unset one.
                expect.notes.emplace();
                for (const NoteRecorder::Note& note : run.notes)
                    expect.notes->push_back({note.number, note.lengthMs});
                break;
            }
        }
    }
    return filled;
}
