/*
 * Carries text between the widget and plain strings: pasted text has its separators converted on
 * the way in, and the document is read block by block on the way out.
 */
#include "editor/sourceArea.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

QString SourceArea::withLineEnds(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QString SourceArea::sourceText(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The line end goes between blocks, so a final empty block is what gives the text its
        // closing line end.
        if (block != document.begin())
            text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

void SourceArea::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || !source->text().contains(QChar::LineSeparator)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(withLineEnds(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
