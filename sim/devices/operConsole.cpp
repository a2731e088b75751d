/*
 * Keeps a fixed set of console lines, sending every change to the view as it is stored. A word
 * write scrolls first and then fills the current line, while characters are added to the current
 * line. When keeping is on, a separate list also gathers the written text and is not shortened by
 * scrolling or clearing.
 */
#include "devices/operConsole.h"

OperConsole::OperConsole(ConsoleView& view_) : view(view_) {}

QString OperConsole::wordLine(int data, bool input)
{
    const QString hex = QStringLiteral("$%1").arg(data, 4, 16, QLatin1Char('0')).toUpper();
    if (input)
        return QStringLiteral("->") + hex;
    // The upper half of the range reads as negative and shows no character: 65535 gives $FFFF and
    // -1.
    if (data >= 32768)
        return hex + QLatin1Char('\t') + QString::number(data - 65536);
    return hex + QLatin1Char('\t') + QString::number(data) + QLatin1Char('\t') + QChar(static_cast<char16_t>(data));
}

void OperConsole::oper_write(int data, bool input)
{
    const QString text = wordLine(data & 0xFFFF, input);
    oper_scroll();
    setLine(current, text);
    startWritten(text);
}

void OperConsole::oper_write_ascii(int data)
{
    // The whole word is tested before masking, so 128 starts no new line although its low seven
    // bits are 0.
    if (data == 0) {
        oper_scroll();
        setLine(current, QString());
        startWritten(QString());
        return;
    }
    const QChar character(static_cast<char16_t>(data & 127));
    setLine(current, lines[current] + character);
    if (keeping) {
        if (!lineOpen)
            startWritten(QString());
        all.back() += character;
    }
}

void OperConsole::startWritten(const QString& text)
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
        setLine(i, lines[i + 1]);
}

void OperConsole::clear()
{
    for (int i = 0; i < lineCount; ++i)
        setLine(i, QString());
    current = 0;
    // Characters after a clear start a line of their own, as the console shows them.
    lineOpen = false;
}

void OperConsole::setLine(int i, const QString& text)
{
    lines[i] = text;
    view.showLine(i, text);
}
