// Draws every panel picture and writes it as a GIF into the folder named on
// the command line. Run by the build; needs no display.

#include "gifWriter.h"
#include "imageCatalogue.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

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
    const QDir folder(args.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }

    int failures = 0;
    for (const ImageRecipe &recipe : imageCatalogue()) {
        QImage drawing(recipe.size, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        {
            QPainter painter(&drawing);
            recipe.draw(painter);
        }
        const QString error = writeGif(drawing, recipe.background, folder.filePath(recipe.fileName));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
