#pragma once

#include <QPixmap>
#include <QString>

#include <QImage>

#include <array>
#include <future>
#include <optional>

// Every picture the panels show, loaded once at start-up from the working directory's
// images folder. Indices are the key colours (0 black, 1 red, 2 grey, 3 white, 4 green)
// and lamp colours (0 red, 1 yellow, 2 tiny blue).
struct PanelImages {
    QPixmap keyOff[5], keyDown[5], keyUp[5];
    QPixmap lampOn[3], lampOff[3];
    QPixmap logo, grill, tapehead;
    QPixmap tapedeck[15];

    // Reads every image; on failure gives nothing and names the unreadable file in *error.
    // Needs a QGuiApplication.
    static std::optional<PanelImages> load(const QString& workingDir, QString* error);

    // load() in two halves, so that start-up can build its windows meanwhile: begin() reads
    // what the panels show at once and leaves the reel frames after the first, most of the
    // decoding, to a second thread; finish() waits for them and fails as load() would.
    static std::optional<PanelImages> begin(const QString& workingDir, QString* error);
    bool finish(QString* error);

    // Plain stand-ins of the real sizes, for running without the images folder (tests).
    static PanelImages blank();

    static constexpr int keyWidth = 20;
    static constexpr int keyHeight = 50;
    static constexpr int lampSize = 8;

private:
    struct LaterFrames {
        std::array<QImage, 14> frames; // tapedeck[1] to tapedeck[14]
        QString error;                 // empty when every frame was read
    };
    std::shared_future<LaterFrames> laterFrames;
};
