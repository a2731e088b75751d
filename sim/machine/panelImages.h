#pragma once

#include <QPixmap>
#include <QString>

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

    // Plain stand-ins of the real sizes, for running without the images folder (tests).
    static PanelImages blank();

    static constexpr int keyWidth = 20;
    static constexpr int keyHeight = 50;
    static constexpr int lampSize = 8;
};
