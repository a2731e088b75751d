/*
 * Loads the panel pictures in two stages, so that start-up need not wait for the whole tape reel
 * animation. The first stage decodes the keys, lamps, single pictures and reel frame 0 on the
 * calling thread and starts a background task that reads and checks the later frames. The second
 * waits for that task and takes over the file bytes, which become pixmaps one by one when a frame
 * is first asked for. A set of plain drawn pictures can stand in where no image files are wanted.
 */
#include "machine/panelImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// The position is the colour index of the key arrays, and blank() lists its colours in the same
// order. Each name also starts a file name: index 0 gives BlackKeyOffS.gif.
const char* const keyColourNames[5] = {"Black", "Red", "Grey", "White", "Green"};

// Safe on any thread, unlike making a pixmap.
QImage decode(const QDir& dir, const QString& name, QString* error)
{
    const QString path = dir.filePath(name);
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = QStringLiteral("Cannot read image %1: %2").arg(path, reader.errorString());
    return image;
}

// Decodes a file's bytes as a reader given its path would: by the name's suffix first, then
// by what the bytes hold.
QImage decodeBytes(QByteArray bytes, const QByteArray& suffix, QString* problem = nullptr)
{
    QBuffer buffer(&bytes);
    QImageReader bySuffix(&buffer, suffix);
    QImage image = bySuffix.read();
    if (image.isNull()) {
        // The first attempt may have consumed part of the buffer, so the second reader needs it
        // back at the start.
        buffer.seek(0);
        QImageReader byContent(&buffer);
        image = byContent.read();
        if (image.isNull() && problem)
            *problem = byContent.errorString();
    }
    return image;
}

// Reads a file whole and checks that it decodes, keeping only its bytes.
QByteArray checkedFile(const QDir& dir, const QString& name, QString* error)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read image %1: %2").arg(path, file.errorString());
        return {};
    }
    QByteArray bytes = file.readAll();
    QString problem;
    if (decodeBytes(bytes, QFileInfo(path).suffix().toLatin1(), &problem).isNull()) {
        *error = QStringLiteral("Cannot read image %1: %2").arg(path, problem);
        return {};
    }
    return bytes;
}

bool readImage(const QDir& dir, const QString& name, QPixmap& into, QString* error)
{
    // On failure the target pixmap is left as it was.
    const QImage image = decode(dir, name, error);
    if (image.isNull())
        return false;
    into = QPixmap::fromImage(image);
    return true;
}

QString reelFrameName(int frame)
{
    return QStringLiteral("tapedeck%1.gif").arg(frame);
}

QPixmap plain(int width, int height, const QColor& fill, const QColor& edge)
{
    QPixmap pixmap(width, height);
    pixmap.fill(fill);
    QPainter painter(&pixmap);
    painter.setPen(edge);
    // A one-pixel outline reaches one pixel past the given size: for a width of 120, drawRect with
    // 119 covers columns 0 to 119.
    painter.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

} // namespace

std::optional<PanelImages> PanelImages::load(const QString& workingDir, QString* error)
{
    std::optional<PanelImages> images = begin(workingDir, error);
    if (images && !images->finish(error))
        return std::nullopt;
    return images;
}

std::optional<PanelImages> PanelImages::begin(const QString& workingDir, QString* error)
{
    const QDir dir(QDir(workingDir).filePath(QStringLiteral("images")));
    PanelImages images;
    for (int c = 0; c < 5; ++c) {
        const QString colour = QString::fromLatin1(keyColourNames[c]);
        if (!readImage(dir, colour + QStringLiteral("KeyOffS.gif"), images.keyOff[c], error)
            || !readImage(dir, colour + QStringLiteral("KeyDownS.gif"), images.keyDown[c], error)
            || !readImage(dir, colour + QStringLiteral("KeyUpS.gif"), images.keyUp[c], error))
            return std::nullopt;
    }
    const struct {
        QPixmap* into;
        const char* file;
    } singles[] = {
        {&images.lampOn[0], "RedLampOnS.gif"},   {&images.lampOn[1], "YellowLampOnS.gif"},
        {&images.lampOn[2], "TinyblueOn.gif"},   {&images.lampOff[0], "RedLampOffS.gif"},
        {&images.lampOff[2], "TinyblueOff.gif"}, {&images.logo, "tavik.gif"},
        {&images.grill, "grill.gif"},            {&images.tapehead, "tapehead.gif"},
    };
    for (const auto& single : singles)
        if (!readImage(dir, QString::fromLatin1(single.file), *single.into, error))
            return std::nullopt;
    images.lampOff[1] = images.lampOff[0]; // the yellow lamp is dark red when off
    if (!readImage(dir, reelFrameName(0), images.reelFrames[0], error))
        return std::nullopt;
    // The task holds its own copy of dir because begin() may return before it ends. It stops at
    // the first file that fails, and files[0] holds frame 1, as frame 0 is already loaded. Sharing
    // the future keeps PanelImages copyable.
    images.laterFrames = std::async(std::launch::async, [dir] {
                             LaterFrames later;
                             for (std::size_t f = 0; f < later.files.size() && later.error.isEmpty(); ++f)
                                 later.files[f] =
                                     checkedFile(dir, reelFrameName(static_cast<int>(f) + 1), &later.error);
                             return later;
                         }).share();
    return images;
}

bool PanelImages::finish(QString* error)
{
    // No task is pending after blank() or an earlier successful finish(), so calling again does no
    // harm. After a failure the future stays, and another call reports the same error.
    if (!laterFrames.valid())
        return true;
    const LaterFrames& later = laterFrames.get();
    if (!later.error.isEmpty()) {
        if (error)
            *error = later.error;
        return false;
    }
    // The files are copied out before the future is released, since `later` refers to the result
    // it keeps alive.
    laterFrameFiles = later.files;
    laterFrames = {};
    return true;
}

// Decodes a later frame on first use and keeps the pixmap, so it belongs on the GUI thread
// although it is const. finish() must have succeeded first, as it supplies the bytes. Frame 3
// comes from entry 2. An index outside the array, negative ones included, makes at() throw.
const QPixmap& PanelImages::reelFrame(int f) const
{
    QPixmap& frame = reelFrames.at(static_cast<std::size_t>(f));
    if (frame.isNull() && f > 0)
        frame = QPixmap::fromImage(decodeBytes(laterFrameFiles.at(static_cast<std::size_t>(f) - 1), "gif"));
    return frame;
}

PanelImages PanelImages::blank()
{
    PanelImages images;
    const QColor keyColours[5] = {Qt::black, Qt::red, Qt::gray, Qt::white, Qt::green};
    for (int c = 0; c < 5; ++c) {
        images.keyOff[c] = plain(keyWidth, keyHeight, keyColours[c], Qt::darkGray);
        images.keyDown[c] = plain(keyWidth, keyHeight, keyColours[c], Qt::blue);
        images.keyUp[c] = plain(keyWidth, keyHeight, keyColours[c], Qt::magenta);
    }
    images.lampOn[0] = plain(lampSize, lampSize, Qt::red, Qt::red);
    images.lampOn[1] = plain(lampSize, lampSize, Qt::yellow, Qt::yellow);
    images.lampOn[2] = plain(lampSize, lampSize, Qt::cyan, Qt::cyan);
    images.lampOff[0] = plain(lampSize, lampSize, Qt::darkRed, Qt::darkRed);
    images.lampOff[1] = images.lampOff[0];
    images.lampOff[2] = plain(lampSize, lampSize, Qt::darkBlue, Qt::darkBlue);
    images.logo = plain(120, 60, Qt::darkGray, Qt::black);
    images.grill = plain(120, 80, Qt::gray, Qt::black);
    images.tapehead = plain(40, 20, Qt::lightGray, Qt::black);
    // With each frame filled in, reelFrame() never turns to the file bytes, which stay unset here.
    for (auto& frame : images.reelFrames)
        frame = plain(120, 120, Qt::darkGray, Qt::white);
    return images;
}
