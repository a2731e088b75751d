#include "reader_state.h"

#include "tape_image.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tapeunit {

namespace {
constexpr int row_pitch = 6;  // pixels the name moves with each head update
}

ReaderState::ReaderState(ReaderView& view) : view_(view) {}

void ReaderState::empty_window()
{
    readerbuffer_.fill(0);
    bufferpointer_ = 0;
    datapointer_ = 0;
    full_ = false;
}

bool ReaderState::load_file(const std::string& fname)
{
    std::optional<TapeImage> image = read_tape_image(fname);
    if (!image)
        return false;
    return load_image(std::move(*image), tape_name_of(fname));
}

bool ReaderState::load_image(TapeImage image, const std::string& name)
{
    if (image.too_long) {
        view_.report("This tape has more than " + std::to_string(max_tape_rows) +
                     " rows. The reader takes tapes of at most " + std::to_string(max_tape_rows) +
                     " rows; nothing was loaded.");
        return false;
    }
    datafile_ = std::move(image.rows);
    // Every tape starts from an empty window and with its name at the top. Carrying over the
    // previous tape's window and pointers would skip the new tape's first rows.
    empty_window();
    view_.clear_name();
    change_status(status_code::idle);
    load_up();
    view_.show_name(name);
    buffer_read();
    // A tape with bad characters keeps saying so once loading is over, unless the head row
    // has already stopped the reader or there is nothing on the tape.
    if (image.bad_characters && status_ != status_code::parity_error
        && status_ != status_code::end_of_tape)
        change_status(status_code::bad_character);
    return true;
}

void ReaderState::buffer_read()
{
    if (datapointer_ == rows() && bufferpointer_ == 0) {
        running_ = false;
        loaded_ = false;
        view_.set_lamp(Lamp::load, LampState::off);
        view_.set_lamp(Lamp::run, LampState::off);
        change_status(status_code::end_of_tape);
    }
    const int head = readerbuffer_[0];
    const int magnitude = std::abs(head);
    if (head < 0 && paritycheck_) {
        tapedata_ = magnitude;
        change_status(status_code::parity_error);
        running_ = false;
        view_.set_lamp(Lamp::run, LampState::off);
        view_.set_lamp(Lamp::pty, LampState::fault);
    } else if (paritycheck_) {
        tapedata_ = magnitude & 0x7F;
    } else {
        tapedata_ = magnitude;
    }
    view_.show_rows(readerbuffer_);
    view_.move_name(row_pitch);
    view_.bring_up_to_date();
}

void ReaderState::bump_bufferpointer()
{
    std::move(readerbuffer_.begin() + 1, readerbuffer_.end(), readerbuffer_.begin());
    readerbuffer_.back() = 0;
    --bufferpointer_;
    buffer_read();
    // The row fed into the last slot here is first seen at the next redraw.
    if (full_)
        load_up();
}

void ReaderState::load_up()
{
    const int n = rows();
    if (!full_) {
        const int copied = buffer_write(0, std::min(n, window_rows), bufferpointer_);
        bufferpointer_ = copied;
        if (copied == n) {
            datapointer_ = n;
            full_ = false;
        } else {
            datapointer_ = window_rows;
            full_ = true;
        }
    } else if (datapointer_ < n) {
        ++datapointer_;
        bufferpointer_ = window_rows;
        buffer_write(datapointer_ - 1, 1, window_rows - 1);
    }
}

int ReaderState::buffer_write(int start, int size, int loc)
{
    int count = 0;
    if (start >= 0 && loc >= 0 && loc < window_rows)
        count = std::max(0, std::min({size, window_rows - loc, rows() - start}));
    if (count > 0)
        std::copy_n(datafile_.begin() + start, count, readerbuffer_.begin() + loc);
    if (running_)
        change_status(status_code::running);
    return count;
}

void ReaderState::change_status(int number)
{
    status_ = number & 0xFF;
}

void ReaderState::reset()
{
    running_ = false;
    loaded_ = false;
    change_status(status_code::reset);
    datafile_.clear();
    burstbuffer_.clear();
    empty_window();
    tapedata_ = 0;
    tapedatabuffer_ = 0;
    view_.show_rows(readerbuffer_);
    view_.clear_name();
    view_.bring_up_to_date();
}

}  // namespace tapeunit
