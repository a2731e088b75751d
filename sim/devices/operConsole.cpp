/*
 * Keeps the console's lines and passes every change on to the view. A word write scrolls first and
 * fills the new current line, while characters join the current line until a zero starts another.
 * With keeping on, the same text also goes to a list that neither scrolling nor clearing shortens.
 */
#include "devices/operConsole.h"

#include <cstdio>

namespace {

// The character whose code is `code` (below 32768, so never a surrogate) in UTF-8.
std::string utf8(int code)
{
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // Two bytes: 0xE9 becomes C3 A9.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes: 0x20AC becomes E2 82 AC.
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

} // namespace

OperConsole::OperConsole(ConsoleView& view_) : view(view_) {}

std::string OperConsole::wordLine(int data, bool input)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%04X", static_cast<unsigned>(data));
    if (input)
        return std::string("->") + hex;
    // The upper half reads as negative and gets no character: 65535 gives $FFFF, a tab and -1.
    if (data >= 32768)
        return hex + std::string("\t") + std::to_string(data - 65536);
    return hex + std::string("\t") + std::to_string(data) + '\t' + utf8(data);
}

void OperConsole::oper_write(int data, bool input)
{
    const std::string text = wordLine(data & 0xFFFF, input);
    oper_scroll();
    setLine(current, text);
    startWritten(text);
}

void OperConsole::oper_write_ascii(int data)
{
    if (data == 0) {
        oper_scroll();
        setLine(current, std::string());
        startWritten(std::string());
        return;
    }
    // Only a word that is zero as a whole starts a line: 0x141 appends A, and 128 appends a null
    // character.
    const char character = static_cast<char>(data & 127);
    setLine(current, line(current) + character);
    if (keeping) {
        // Opens an entry when none is open, as after a clear or when keeping began in mid-line;
        // back() needs one to exist.
        if (!lineOpen)
            startWritten(std::string());
        all.back() += character;
    }
}

void OperConsole::startWritten(const std::string& text)
{
    if (!keeping)
        return;
    all.push_back(text);
    lineOpen = true;
}

void OperConsole::oper_scroll()
{
    ++current;
    if (current < lineCount)
        return;
    current = lineCount - 1;
    // The last line keeps its old text: both writers overwrite it at once.
    for (int i = 0; i < lineCount - 1; ++i)
        setLine(i, line(i + 1));
}

void OperConsole::clear()
{
    for (int i = 0; i < lineCount; ++i)
        setLine(i, std::string());
    current = 0;
    // Characters after a clear start a line of their own, as the console shows them.
    lineOpen = false;
}

void OperConsole::setLine(int i, const std::string& text)
{
    lines[static_cast<std::size_t>(i)] = text;
    view.showLine(i, text);
}
