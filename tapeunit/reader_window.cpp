#include "reader_window.h"

#include "colours.h"
#include "window_geometry.h"

#include <QCloseEvent>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMouseEvent>

#include <utility>

namespace tapeunit {

namespace {

// Sets up a view as a plain canvas: scene coordinates are the view's own pixels.
void make_canvas(QGraphicsView& view, int width, int height, const QColor& background)
{
    auto* scene = new QGraphicsScene(0, 0, width, height, &view);
    // A few hundred small items: walking them all is cheaper than keeping an index up to date
    // while the tape moves.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene->setBackgroundBrush(background);
    view.setScene(scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setSceneRect(0, 0, width, height);
    view.setInteractive(false);
    view.setFocusPolicy(Qt::NoFocus);
    view.setFixedSize(width, height);
}

struct ButtonLook {
    int y;
    const char* name;
    const char* fault;  // the image shown on a fault, when it differs from the on image
};

constexpr ButtonLook button_looks[] = {
    {40, "pty", "ptybuttonFault"},
    {90, "load", nullptr},
    {140, "alloc", nullptr},
    {190, "run", nullptr},
};

}  // namespace

// The panel canvas: passes presses of the first pointer button to the window.
class PanelCanvas : public QGraphicsView {
public:
    PanelCanvas(QWidget* parent, std::function<void(double, double)> key1_down)
        : QGraphicsView(parent), key1_down_(std::move(key1_down))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            key1_down_(event->position().x(), event->position().y());
        event->accept();
    }
    // The second of two quick presses comes as a double click; it is a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    std::function<void(double, double)> key1_down_;
};

ReaderWindow::ReaderWindow(std::function<void(const QString&)> run_command, std::function<void()> close_requested)
    : run_command_(std::move(run_command)), close_requested_(std::move(close_requested)),
      tapebed_(new QGraphicsView(this)), papertape_(nullptr),
      panel_(new PanelCanvas(this, [this](double x, double y) { PanelKey1Down(x, y); })),
      paint_later_(new QTimer(this))
{
    paint_later_->setSingleShot(true);
    connect(paint_later_, &QTimer::timeout, this, [this] { paint_now(); });
    setWindowTitle(QString());
    const QRect geometry = window_geometry_here();
    setFixedSize(geometry.size());
    move(geometry.topLeft());

    make_canvas(*tapebed_, 90, 330, colours::grey10);
    tapebed_->move(0, 0);
    // The reading light sits behind the paper tape and shows as a white rim around its head.
    tapebed_->scene()->addRect(19, 19, 53, 10, QPen(colours::white, 0), QBrush(colours::white));

    // Where the window is taller than its two canvases, the strip below the panel is the panel's.
    QPalette strip = palette();
    strip.setColor(QPalette::Window, colours::grey83);
    setPalette(strip);
    setAutoFillBackground(true);

    papertape_ = new QGraphicsView(tapebed_->viewport());
    make_canvas(*papertape_, 48, 300, colours::khaki);
    // The holes are only three pixels across: smoothed, they read as round punched holes
    // rather than squares.
    papertape_->setRenderHint(QPainter::Antialiasing);
    papertape_->move(22, 20);
    QGraphicsScene& paper = *papertape_->scene();
    paper.addRect(-2, 1, 52, 7, QPen(colours::black, 0), Qt::NoBrush);
    tapereader_ = std::make_unique<tape>(paper, 0, 3, ReaderWindowSlots{});
    ident_ = std::make_unique<tapename>(paper, 25, 30);

    make_canvas(*panel_, 90, 290, colours::grey83);
    panel_->move(0, 330);
    QGraphicsScene& panel = *panel_->scene();
    QFont caption_font("Courier", 9);
    auto* caption = panel.addSimpleText(QStringLiteral("TAPEUNIT"), caption_font);
    caption->setBrush(colours::black);
    caption->setPos(28, 250);
    for (const ButtonLook& look : button_looks) {
        const QString name = QString::fromLatin1(look.name);
        const QString off = QStringLiteral("images/%1buttonOff.gif").arg(name);
        const QString on = QStringLiteral("images/%1buttonOn.gif").arg(name);
        const QString fault = look.fault ? QStringLiteral("images/%1.gif").arg(QLatin1String(look.fault)) : on;
        panelkeys_.push_back(std::make_unique<panelbutton>(panel, 21, look.y, off, on, fault, name));
    }
}

ReaderWindow::~ReaderWindow() = default;

QGraphicsView& ReaderWindow::Panel() const
{
    return *panel_;
}

void ReaderWindow::PanelKey1Down(double x, double y)
{
    for (const auto& button : panelkeys_) {
        if (std::optional<QString> command = button->check_key_press(x, y)) {
            run_command_(*command);
            return;
        }
    }
}

void ReaderWindow::show_rows(const ReaderWindowSlots& window)
{
    rows_ = window;
    rows_changed_ = true;
}

void ReaderWindow::show_name(const std::string& text)
{
    draw_changes();
    ident_->set_name(QString::fromStdString(text));
}

void ReaderWindow::clear_name()
{
    name_rise_ = 0;
    ident_->clear_name();
}

void ReaderWindow::move_name(int pixels)
{
    name_rise_ += pixels;
}

void ReaderWindow::draw_changes()
{
    if (rows_changed_) {
        tapereader_->show(rows_);
        rows_changed_ = false;
    }
    if (name_rise_ != 0) {
        ident_->move(name_rise_);
        name_rise_ = 0;
    }
}

const tape& ReaderWindow::tapereader()
{
    draw_changes();
    return *tapereader_;
}

const tapename& ReaderWindow::ident()
{
    draw_changes();
    return *ident_;
}

void ReaderWindow::set_lamp(Lamp lamp, LampState state)
{
    panelbutton& button = *panelkeys_[static_cast<int>(lamp)];
    panel_changed_ = panel_changed_ || button.state() != state;
    switch (state) {
    case LampState::off:
        button.switch_off();
        break;
    case LampState::on:
        button.switch_on();
        break;
    case LampState::fault:
        button.show_error();
        break;
    }
}

LampState ReaderWindow::lamp(Lamp lamp) const
{
    return panelkeys_[static_cast<int>(lamp)]->state();
}

void ReaderWindow::bring_up_to_date()
{
    // Paint now rather than when the event loop next runs, so a burst is seen running; but no
    // more than once a frame, the rest of a frame's changes waiting for the next paint.
    constexpr qint64 frame_ms = 16;
    const qint64 since = since_paint_.isValid() ? since_paint_.elapsed() : frame_ms;
    if (since >= frame_ms)
        paint_now();
    else if (!paint_later_->isActive())
        paint_later_->start(static_cast<int>(frame_ms - since));
}

void ReaderWindow::paint_now()
{
    // Only the canvases that change are painted: the tape on every head update, the panel
    // when a lamp has changed.
    paint_later_->stop();
    draw_changes();
    since_paint_.start();
    if (!isVisible())
        return;
    papertape_->viewport()->repaint();
    if (panel_changed_) {
        panel_->viewport()->repaint();
        panel_changed_ = false;
    }
}

void ReaderWindow::take_focus()
{
    raise();
    activateWindow();
}

void ReaderWindow::report(const std::string& message)
{
    // Opened, not run: the box must not hold up the service while it waits for the user.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("TAPEUNIT"), QString::fromStdString(message),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ReaderWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (close_requested_)
        close_requested_();
}

}  // namespace tapeunit
