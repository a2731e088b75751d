#include "batch/runReport.h"

namespace {

QByteArray hexWord(int value, int digits)
{
    return '"' + QByteArray::number(value, 16).toUpper().rightJustified(digits, '0') + '"';
}

template <typename Items, typename Write>
QByteArray list(const Items& items, Write write)
{
    QByteArray out = "[";
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += ',';
        first = false;
        out += write(item);
    }
    return out + ']';
}

// Lengths are whole milliseconds for every tempo but a few; those keep three decimals.
QByteArray milliseconds(double ms)
{
    QByteArray text = QByteArray::number(ms, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

} // namespace

QByteArray RunReport::quoted(const QString& text)
{
    // Runs of plain characters go out as UTF-8 whole, so that a character beyond the basic
    // plane keeps both halves of its pair together.
    QByteArray out = "\"";
    QString plain;
    const auto flush = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const char* escape = c == u'"' ? "\\\"" : c == u'\\' ? "\\\\" : c == u'\n' ? "\\n"
                           : c == u'\r' ? "\\r" : c == u'\t' ? "\\t" : nullptr;
        if (!escape && c >= 0x20 && c != 0x7F) {
            plain += ch;
            continue;
        }
        flush();
        out += escape ? QByteArray(escape) : "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
    }
    flush();
    return out + '"';
}

QByteArray RunReport::jsonLine(const RunResult& r)
{
    const auto word = [](int value) { return hexWord(value, 4); };
    QByteArray out = "{";
    out += "\"file\":" + quoted(r.file);
    out += ",\"stop\":" + quoted(r.stop);
    out += ",\"instructions\":" + QByteArray::number(r.instructions);
    out += ",\"jumps\":" + QByteArray::number(r.jumps);
    out += ",\"pc\":" + hexWord(r.pc, 2);
    out += ",\"ir\":" + word(r.ir);
    out += ",\"registers\":" + list(r.registers, word);
    out += ",\"memory\":" + list(r.memory, word);
    out += ",\"console\":" + list(r.console, [](const QString& line) { return quoted(line); });
    out += ",\"notes\":" + list(r.notes, [](const NoteRecorder::Note& n) {
        return '[' + QByteArray::number(n.number) + ',' + milliseconds(n.lengthMs) + ']';
    });
    return out + "}\n";
}
