#pragma once

#include <QPlainTextEdit>
#include <QString>

class QMimeData;
class QTextDocument;

// The editor's source area. Every line the user sees is a line of the saved file: text put in
// by any paste or drop has its line separators (U+2028, which the area would show as a break
// inside a line) made into line ends, as Return makes them.
class SourceArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Text as the area takes it in: line separators become line ends.
    static QString withLineEnds(QString text);

    // The source character for character, its lines joined by line ends. The document's own
    // plain text would turn a no-break space into a space and a line separator read from a
    // file into a line end, changing bytes nobody edited.
    static QString sourceText(const QTextDocument& document);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
