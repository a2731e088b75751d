#pragma once

#include <functional>
#include <optional>
#include <string>

class MachineAccess;
class ReaderLink;

// The requests programs make of the paper tape reader, the burst load of the PTR key, and
// the request that ends the reader when the simulator closes. Every failure is reported on
// the message line by the request that met it.
class TapeReader {
public:
    using Pause = std::function<void(int milliseconds)>;

    TapeReader(ReaderLink& link, MachineAccess& machine, Pause pause = sleep);

    std::optional<int> get_ptr_status();
    void request_ptr_data();
    std::optional<int> get_ptr_data();
    void kill_ptr();
    // The PTR key: the whole tape in one burst, stored from the ADDRESS row's address.
    void ptr_load(const std::string& text);
    // What the PTR key does with a burst reply once it has one: refuses it whole with a
    // message (empty, odd, or running past the last cell), or stores every word from the
    // ADDRESS row's address.
    void store_burst(const std::string& burst);

    // A reply read as an unsigned big-endian number, as a register write takes it: an empty
    // one reads as 0, and one wider than 16 bits keeps its 16 leading bits.
    static int replyNumber(const std::string& reply);
    // The highest start address for a tape of `words` words, as the refusal shows it.
    static std::string maxStartText(int words);

    static void sleep(int milliseconds);

private:
    ReaderLink& link;
    MachineAccess& machine;
    Pause pause;
};
