/*
 * Joins the reader's window, state, panel actions and network service into one program. A panel
 * command goes through access_ to actions_, and a service request goes through access_ to
 * commands_ on the window's thread; both work on the same state_. Construction opens no port: that
 * waits for start_service.
 */
#include "tape_unit.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstdio>

namespace tapeunit {

// The window's callbacks reach actions_, which is built after window_, so they must not run before
// construction ends.
TapeUnit::TapeUnit(FileChooser choose_file, std::function<void()> end_program)
    : end_program_(end_program ? std::move(end_program) : [] { QCoreApplication::quit(); }),
      window_([this](const QString& command) { access_.action([&] { actions_.perform(command.toStdString()); }); },
              [this] { tidy_up(); }),
      state_(window_), commands_(state_), actions_(state_, choose_file ? std::move(choose_file) : file_dialog())
{
}

TapeUnit::~TapeUnit()
{
    if (service_)
        service_->stop();
}

FileChooser TapeUnit::file_dialog()
{
    return [this]() -> std::optional<std::string> {
        const QString chosen = QFileDialog::getOpenFileName(&window_, QStringLiteral("Open PTR File"),
                                                            QStringLiteral("programs"),
                                                            QStringLiteral("8 BIT (*.vx8);;PTR (*.ptr);;7 BIT (*.vx7)"));
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.toStdString();
    };
}

std::optional<quint16> TapeUnit::start_service(quint16 port)
{
    service_ = std::make_unique<ReaderService>(
        [this](const QByteArray& request, const std::atomic<bool>& closing) {
            // The closure copies the text and shares ownership of the reply, so neither depends on
            // this handler's stack frame.
            auto reply = std::make_shared<Reply>();
            const std::string text = request.toStdString();
            const bool served = access_.run_on_window_thread(
                [this, reply, text] { *reply = commands_.handle(text); }, closing);
            // When the call was not served, *reply is left unread and an empty Reply goes back.
            return served ? *reply : Reply{};
        },
        port);
    service_->on_end_program([this] { QMetaObject::invokeMethod(&access_, [this] { tidy_up(); }); });
    std::optional<quint16> bound = service_->start();
    if (!bound)
        std::fprintf(stderr, "tapeunit: cannot listen on 127.0.0.1 port %u: %s\n", unsigned(port),
                     qPrintable(service_->error()));
    return bound;
}

void TapeUnit::tidy_up()
{
    // With access_ as its context, the pending call is dropped if access_ is destroyed first.
    QTimer::singleShot(1000, &access_, [this] { end_program_(); });
}

}  // namespace tapeunit
