#pragma once

#include "machine/canvasPainter.h"
#include "panel/dialogs.h"
#include "panel/simulator.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

// Answers the simulator's modal boxes from a script and remembers what they asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Asked {
        QString kind; // "file", "okcancel", "info", "error", "text"
        QString title;
        QString text;
    };

    std::deque<bool> okAnswers;          // next answers to OK/Cancel boxes; OK when empty
    std::optional<QString> fileAnswer;   // the file-open dialog's answer
    std::deque<std::optional<QString>> textAnswers; // next answers to input boxes; Cancel when empty
    std::optional<QString> clipboard;    // what the clipboard holds
    std::vector<Asked> asked;

    std::optional<QString> openFile(QWidget*, const QString& title, const QString& dir, const QString&,
                                    const QString&) override
    {
        asked.push_back({QStringLiteral("file"), title, dir});
        return fileAnswer;
    }
    bool askOkCancel(QWidget*, const QString& title, const QString& text) override
    {
        asked.push_back({QStringLiteral("okcancel"), title, text});
        if (okAnswers.empty())
            return true;
        const bool answer = okAnswers.front();
        okAnswers.pop_front();
        return answer;
    }
    void showInfo(QWidget*, const QString& title, const QString& text) override
    {
        asked.push_back({QStringLiteral("info"), title, text});
    }
    void showError(QWidget*, const QString& title, const QString& text) override
    {
        asked.push_back({QStringLiteral("error"), title, text});
    }
    std::optional<QString> askText(QWidget*, const QString& title, const QString& label) override
    {
        asked.push_back({QStringLiteral("text"), title, label});
        if (textAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }
    std::optional<QString> clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override
    {
        if (text.isEmpty())
            clipboard.reset();
        else
            clipboard = text;
    }
};

// A whole simulator in a scratch working directory, with plain stand-in images.
struct SimulatorRig {
    explicit SimulatorRig(const Platform& platform = {QStringLiteral("Linux"), QStringLiteral("x86")})
    {
        sim = std::make_unique<Simulator>(platform, dir.path(), dialogs, PanelImages::blank());
    }

    Machine& machine() { return *sim->machine; }
    MachineView& view() { return *sim->view; }
    KeyPanel& panel() { return *sim->keyPanel; }

    // Real pointer events on a canvas, at canvas pixels.
    static void send(CanvasWidget* canvas, QEvent::Type type, int x, int y, Qt::MouseButton button)
    {
        const QPointF local(x + 0.5, y + 0.5);
        const bool pressing = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        const Qt::MouseButtons held = pressing ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, canvas->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    }
    template <typename Canvas>
    void press(Canvas* view, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        send(view, QEvent::MouseButtonPress, x, y, button);
    }
    template <typename Canvas>
    void release(Canvas* view, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        send(view, QEvent::MouseButtonRelease, x, y, button);
    }
    template <typename Canvas>
    void click(Canvas* view, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        press(view, x, y, button);
        release(view, x, y, button);
    }

    // A key's zones on the key panel: the middle of its down zone and of its up zone.
    static QPoint downZone(const key& k) { return {k.x + 10, k.y + 37}; }
    static QPoint upZone(const key& k) { return {k.x + 10, k.y + 12}; }
    void pressPanel(QPoint at) { press(sim->keyView, at.x(), at.y()); }
    void releasePanel(QPoint at) { release(sim->keyView, at.x(), at.y()); }
    // A flick: press and release over the same zone.
    void flickDown(const key& k)
    {
        pressPanel(downZone(k));
        releasePanel(downZone(k));
    }
    void flickUp(const key& k)
    {
        pressPanel(upZone(k));
        releasePanel(upZone(k));
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<Simulator> sim;
};
