// Draws the desktop menu icons as PNGs, one folder per size as icon themes lay them out:
// OUTPUT_FOLDER/<size>x<size>/apps/{taviksim,tapeunit}.png. Run by the build; needs no display.

#include "iconArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", qPrintable(args.value(0)));
        return 2;
    }

    const struct {
        const char *name;
        std::function<void(QPainter &)> draw;
    } icons[] = {{"taviksim", drawSimulatorIcon}, {"tapeunit", drawTapeReaderIcon}};

    int failures = 0;
    for (const int size : {48, 64, 128}) {
        const QDir folder(QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size));
        if (!QDir().mkpath(folder.path())) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
            return 1;
        }
        for (const auto &icon : icons) {
            QImage drawing(size, size, QImage::Format_ARGB32_Premultiplied);
            drawing.fill(Qt::transparent);
            {
                // Drawn at every size rather than scaled down, so small icons stay crisp.
                QPainter painter(&drawing);
                painter.scale(double(size) / iconCanvas, double(size) / iconCanvas);
                icon.draw(painter);
            }
            const QString file = folder.filePath(QString::fromLatin1(icon.name) + QStringLiteral(".png"));
            if (!drawing.save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
