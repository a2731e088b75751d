#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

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

    // Reel frame f (0-14). The deck is hidden until the reader is first used, so the frames
    // after the first are kept as their files' bytes, checked at start-up, and made into
    // pictures the first time they are shown: about 0.8 MB less at start-up.
    const QPixmap& reelFrame(int f) const;

    // Reads every image; on failure gives nothing and names the unreadable file in *error.
    // Needs a QGuiApplication.
    static std::optional<PanelImages> load(const QString& workingDir, QString* error);

    // load() in two halves, so that start-up can build its windows meanwhile: begin() reads
    // what the panels show at once and leaves the reel frames after the first, most of the
    // decoding, to be read and checked on a second thread; finish() waits for them and fails
    // as load() would.
    static std::optional<PanelImages> begin(const QString& workingDir, QString* error);
    bool finish(QString* error);

    // Plain stand-ins of the real sizes, for running without the images folder (tests).
    static PanelImages blank();

    static constexpr int keyWidth = 20;
    static constexpr int keyHeight = 50;
    static constexpr int lampSize = 8;

private:
    struct LaterFrames {
        std::array<QByteArray, 14> files; // reel frames 1 to 14, each known to decode
        QString error;                    // empty when every frame was read
    };
    std::shared_future<LaterFrames> laterFrames;
    std::array<QByteArray, 14> laterFrameFiles;
    mutable std::array<QPixmap, 15> reelFrames; // frame 0 at once, the others once shown
};
