#pragma once

#include "reader_view.h"
#include "tape_image.h"

#include <string>
#include <vector>

namespace tapeunit {

// Status codes the reader reports to the simulator as one byte.
namespace status_code {
inline constexpr int reset = 0;
inline constexpr int running = 1;
inline constexpr int idle = 2;
inline constexpr int end_of_tape = 3;
inline constexpr int byte_latched = 4;
inline constexpr int bad_character = 6;
inline constexpr int parity_error = 8;
}  // namespace status_code

// All the reader knows: the loaded tape, the 50-row window that feeds the head, the head byte,
// the status code, the flags behind the lamps, the latched byte and the burst buffer. Its
// operations tell the view what to redraw. It is not thread-safe: the program calls it from
// the window's thread only.
class ReaderState {
public:
    explicit ReaderState(ReaderView& view);

    // Reads the tape image `fname` and fills the window. Returns false, changing nothing,
    // when the file cannot be read, or when the tape is too long, which the view reports.
    bool load_file(const std::string& fname);
    // The same for a tape already read, shown under `name`.
    bool load_image(TapeImage image, const std::string& name);
    // The end-of-tape test, the head byte with its parity handling, and the redraw.
    void buffer_read();
    // Advances the tape by one row.
    void bump_bufferpointer();
    // The first fill of the window after loading, or the top-up after an advance.
    void load_up();
    // Copies `size` rows of the tape from row `start` into the window from slot `loc`;
    // returns how many were copied.
    int buffer_write(int start, int size, int loc);
    void change_status(int number);
    // Back to the state at start; parity checking is kept.
    void reset();

    const std::vector<int>& datafile() const { return datafile_; }
    const ReaderWindowSlots& readerbuffer() const { return readerbuffer_; }
    int bufferpointer() const { return bufferpointer_; }
    int datapointer() const { return datapointer_; }
    bool full() const { return full_; }
    int tapedata() const { return tapedata_; }
    int status() const { return status_; }
    bool running() const { return running_; }
    bool loaded() const { return loaded_; }
    bool paritycheck() const { return paritycheck_; }
    int tapedatabuffer() const { return tapedatabuffer_; }
    const std::string& burstbuffer() const { return burstbuffer_; }

    void set_running(bool on) { running_ = on; }
    void set_loaded(bool on) { loaded_ = on; }
    void set_paritycheck(bool on) { paritycheck_ = on; }
    // Takes the head byte as the latched byte.
    void latch_tapedata() { tapedatabuffer_ = tapedata_; }
    // Keeps at most one longest tape's worth: bursts repeated without a reset would otherwise
    // make every later reply longer without end.
    void append_burst(unsigned char byte)
    {
        if (burstbuffer_.size() < max_tape_rows)
            burstbuffer_.push_back(static_cast<char>(byte));
    }

    ReaderView& view() { return view_; }

private:
    int rows() const { return static_cast<int>(datafile_.size()); }
    void empty_window();

    ReaderView& view_;
    std::vector<int> datafile_;
    ReaderWindowSlots readerbuffer_{};
    int bufferpointer_ = 0;
    int datapointer_ = 0;
    bool full_ = false;
    int tapedata_ = 0;
    int status_ = status_code::reset;
    bool running_ = false;
    bool loaded_ = false;
    bool paritycheck_ = false;
    int tapedatabuffer_ = 0;
    std::string burstbuffer_;
};

}  // namespace tapeunit
