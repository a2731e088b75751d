#pragma once

#include "batch/batchSession.h"
#include "batch/gradeCases.h"

#include <string>
#include <vector>

// What a case expected and a run did otherwise, each as a plain sentence a student can act
// on ("REG-1 is 0007; expected 000C"); empty when the run passed.
std::vector<std::string> caseFailures(const GradeCase::Expect& expect, const RunResult& run);

// Each expectation the case has, by its name under [case.expect], with its own sentences:
// none when it was met.
struct ExpectationCheck {
    std::string name;
    std::vector<std::string> failures;
};
std::vector<ExpectationCheck> checkedExpectations(const GradeCase::Expect& expect, const RunResult& run);

// A text as a sentence shows it: in double quotes, with tabs, form feeds and other control
// characters written as escapes, so that what is invisible on a console can still be read.
std::string shownText(const std::string& text);
