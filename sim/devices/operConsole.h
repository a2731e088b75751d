#pragma once

#include <array>
#include <string>
#include <vector>

// Where the console's lines are shown; texts are UTF-8.
class ConsoleView {
public:
    virtual ~ConsoleView() = default;
    virtual void showLine(int line, const std::string& text) = 0;
};

// The nine output lines of the OPER console and the rules by which words and characters
// land on them. A line keeps its whole text; how much of it fits is the view's business.
class OperConsole {
public:
    static constexpr int lineCount = 9;

    explicit OperConsole(ConsoleView& view);

    // A new line with the word in hex, decimal and as a character, or as "->$xxxx" when it
    // echoes a keypad word.
    void oper_write(int data, bool input);
    // 0 starts a new, empty line; any other word appends the character of its low seven bits.
    void oper_write_ascii(int data);
    void oper_scroll();
    // Empties every line and goes back to the top; the rest of a console clear (the BRK/SLOW
    // check, counters, title, clock) is the machine's.
    void clear();

    // The text a word write gives, without writing it.
    static std::string wordLine(int data, bool input);

    int operline() const { return current; }
    const std::string& line(int i) const { return lines[static_cast<std::size_t>(i)]; }

    // Every line written since the start, in order, however many have scrolled away; kept
    // only when asked for, as a grading run does, since a panel left running would grow it
    // without end.
    void keepWritten() { keeping = true; }
    const std::vector<std::string>& written() const { return all; }

private:
    void setLine(int i, const std::string& text);
    void startWritten(const std::string& text);

    bool keeping = false;
    bool lineOpen = false; // characters go on the last written line
    std::vector<std::string> all;

    ConsoleView& view;
    std::array<std::string, lineCount> lines;
    int current = 0;
};
