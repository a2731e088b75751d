#include "panel/qtDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace {

// While a box waits for its answer, holds the user's input away from every other window, as
// a modal box does. Qt's own modality is not used for the boxes: besides the input it also
// drops the window manager's request to close a window it blocks, and closing the main window
// must end the program whatever box is open. A close request to any window still arrives.
// A box opened while another waits (the advice on closing some other window) holds the input
// in its turn, the one beneath it included, until it is answered.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget& box) : box(box), beneath(innermost)
    {
        innermost = this;
        qApp->installEventFilter(this);
    }
    ~InputHold() override
    {
        qApp->removeEventFilter(this);
        innermost = beneath;
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        return this == innermost && isInput(event->type()) && !inBox(receiver);
    }

private:
    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    bool inBox(QObject* receiver) const
    {
        if (const auto* widget = qobject_cast<QWidget*>(receiver))
            return widget->window() == &box;
        if (const auto* window = qobject_cast<QWindow*>(receiver))
            return window == box.windowHandle();
        return false; // a shortcut's action, say: none of the box's own
    }

    QWidget& box;
    InputHold* const beneath;
    static inline InputHold* innermost = nullptr;
};

// Shows the box and waits, in an event loop of its own, until it is answered or the program
// ends; false when it ended first. The box stays over its parent window.
bool answered(QDialog& box)
{
    InputHold hold(box);
    QEventLoop waiting;
    QPointer<QDialog> alive(&box);
    bool done = false;
    QObject::connect(&box, &QDialog::finished, &waiting, [&] {
        done = true;
        waiting.quit();
    });
    box.setWindowModality(Qt::NonModal);
    box.show();
    box.raise();
    box.activateWindow();
    waiting.exec(QEventLoop::DialogExec);
    if (alive && !done)
        box.hide(); // the program is ending: the box goes with it, unanswered
    return done;
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    answered(box);
}

} // namespace

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title, const QString& dir,
                                           const QString& filterText, const QString& extension)
{
    const QString filter = QStringLiteral("%1 (*%2)").arg(filterText, extension);
    const QString chosen = QFileDialog::getOpenFileName(parent, title, dir, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool QtDialogs::askOkCancel(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // A box left unanswered, as when the program ends under it, is a Cancel.
    return answered(box) && box.clickedButton() == box.button(QMessageBox::Ok);
}

void QtDialogs::showInfo(QWidget* parent, const QString& title, const QString& text)
{
    showMessage(parent, QMessageBox::Information, title, text);
}

void QtDialogs::showError(QWidget* parent, const QString& title, const QString& text)
{
    showMessage(parent, QMessageBox::Critical, title, text);
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& title, const QString& label)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(label);
    box.setTextEchoMode(QLineEdit::Normal);
    if (!answered(box) || box.result() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> QtDialogs::clipboardText()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void QtDialogs::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}
