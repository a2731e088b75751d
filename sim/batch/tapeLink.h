#pragma once

#include "devices/readerLink.h"
#include "tape_image.h"

#include <memory>
#include <optional>
#include <string>

// The reader link of a grading run: the tape reader's own model answers, with the tape image
// held in memory, so every run reads the same bytes, no socket is opened and a program meets
// exactly the reader it meets on the panel. The reader is set up as a student sets it up
// before a run: the tape loaded and the run button pressed. Without a tape every request goes
// unanswered, as when no reader runs.
class TapeLink : public ReaderLink {
public:
    // Status codes a program sees most.
    static constexpr int running = 1;
    static constexpr int endOfTape = 3;
    static constexpr int byteLatched = 4;

    // `tape` as the reader reads a tape image, bad characters and all.
    explicit TapeLink(const std::optional<tapeunit::TapeImage>& tape);
    ~TapeLink() override;

    std::optional<std::string> ptr_request(const std::string& message) override;

private:
    struct Reader;
    std::unique_ptr<Reader> reader;  // nothing without a tape
};
