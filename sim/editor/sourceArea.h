#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;
class QTextDocument;

// The editor's source area. Every line the user sees is a line of the saved file: text put in
// by any paste or drop has its line separators (U+2028, which the area would show as a break
// inside a line) made into line ends, as Return makes them.
//
// A narrow strip at its left shows the lines that carry a break (a red dot) and the line of
// the word under the PC (a green arrow); a click in it asks for a break on that line.
class SourceArea : public QPlainTextEdit {
public:
    static constexpr int marginWidth = 12;

    explicit SourceArea(QWidget* parent = nullptr);

    // Text as the area takes it in: line separators become line ends.
    static QString withLineEnds(QString text);

    // The source character for character, its lines joined by line ends. The document's own
    // plain text would turn a no-break space into a space and a line separator read from a
    // file into a line end, changing bytes nobody edited.
    static QString sourceText(const QTextDocument& document);

    // What the strip shows: source lines counted from 1.
    void setMarginMarks(std::vector<int> breakLines, std::optional<int> pcLine);
    // A press of the first button in the strip, with the source line it was on (from 1).
    std::function<void(int line)> marginClicked;

    QWidget* margin() const { return strip; }
    // The source line (from 1) at a height in the strip or the text.
    std::optional<int> lineAt(int y) const;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SourceMargin;
    void paintMargin(QPaintEvent* event);

    QWidget* strip;
    std::vector<int> breaks;
    std::optional<int> pc;
};
