/*
 * Reduces a 32-bit drawing to an indexed picture and stores it through giflib. Flattening comes
 * first and leaves each pixel either fully opaque or fully clear; the opaque ones then feed the
 * colour quantizer, whose palette becomes the file's global colour map. After that the screen
 * descriptor, the transparency extension if needed, the image descriptor and the rows go out in
 * the order the format demands. The giflib objects are held in smart pointers, so an early error
 * return still releases them.
 */
#include "gifWriter.h"

#include "medianCut.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

// Below this coverage a pixel shows the canvas through it; a faint fringe
// blended onto the canvas colour would be invisible anyway.
constexpr int transparentBelowAlpha = 10;

bool isTransparent(QRgb premultiplied)
{
    return qAlpha(premultiplied) < transparentBelowAlpha;
}

// The drawn channels already carry their own alpha, so only the canvas is weighted, and adding 127
// rounds to nearest. With alpha 128, a drawn 100 over a canvas 200 gives 100 + (200 * 127 + 127) /
// 255 = 200. The result is opaque.
QRgb blend(QRgb premultiplied, const QColor &background)
{
    const int a = qAlpha(premultiplied);
    const auto channel = [a](int over, int under) { return qBound(0, over + (under * (255 - a) + 127) / 255, 255); };
    return qRgb(channel(qRed(premultiplied), background.red()),
                channel(qGreen(premultiplied), background.green()),
                channel(qBlue(premultiplied), background.blue()));
}

// Closes the file on the early error returns. Its own error is dropped because the caller is
// already being told about the first failure.
struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return QString::fromLatin1(text ? text : "unknown GIF error");
}

}  // namespace

QImage flattenOnto(const QImage &drawing, const QColor &background)
{
    // The loops read scan lines as premultiplied QRgb words, so other input formats must be
    // converted first.
    const QImage source = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = isTransparent(in[x]) ? qRgba(0, 0, 0, 0) : blend(in[x], background);
    }
    return out;
}

QString writeGif(const QImage &drawing, const QColor &background, const QString &path)
{
    const QImage flat = flattenOnto(drawing, background);
    const int width = flat.width();
    const int height = flat.height();

    // Holds one entry per opaque pixel, repeats included; it stays empty when the whole drawing is
    // clear.
    QVector<QRgb> opaque;
    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0)
                anyTransparent = true;
            else
                opaque.append(line[x]);
        }
    }

    // One entry is kept back for transparency when the image needs it.
    const MedianCut quantizer(opaque, anyTransparent ? 255 : 256);
    const QVector<QRgb> &palette = quantizer.palette();
    // Transparency takes the slot just after the palette: 5 colours give index 5 and 6 used
    // entries.
    const int transparentIndex = anyTransparent ? static_cast<int>(palette.size()) : -1;
    const int used = static_cast<int>(palette.size()) + (anyTransparent ? 1 : 0);
    // GIF colour tables hold a power of two entries, at least 2, so 6 used entries grow the map
    // through 2 and 4 to 8.
    int mapSize = 2;
    while (mapSize < used)
        mapSize *= 2;

    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(mapSize, nullptr));
    if (!map)
        return QStringLiteral("out of memory for the colour map");
    for (int i = 0; i < mapSize; ++i) {
        // Spare slots, the transparent one among them, get the canvas colour, so a reader that
        // ignores transparency still shows a matching background.
        const QRgb c = i < palette.size() ? palette[i] : background.rgb();
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }

    int error = 0;
    // Passing false lets an existing file be overwritten, so the pictures can be generated again
    // in place.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(path.toLocal8Bit().constData(), false, &error));
    if (!gif)
        return QStringLiteral("cannot create %1: %2").arg(path, gifError(error));
    // Selects GIF89, the version that defines the graphics control extension used below.
    EGifSetGifVersion(gif.get(), true);

    if (EGifPutScreenDesc(gif.get(), width, height, 8, anyTransparent ? transparentIndex : 0, map.get()) == GIF_ERROR)
        return QStringLiteral("%1: %2").arg(path, gifError(gif->Error));

    // The extension applies to the image that follows it, so it has to be written before the image
    // descriptor.
    if (anyTransparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_ERROR)
            return QStringLiteral("%1: %2").arg(path, gifError(gif->Error));
    }

    // With no local colour map, the pixel indices refer to the global one written with the screen
    // descriptor.
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return QStringLiteral("%1: %2").arg(path, gifError(gif->Error));

    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                qAlpha(line[x]) == 0 ? transparentIndex : quantizer.indexOf(line[x]));
        if (EGifPutLine(gif.get(), row.data(), width) == GIF_ERROR)
            return QStringLiteral("%1: %2").arg(path, gifError(gif->Error));
    }

    // Closing writes the end of the file and can fail, so it is done here where the error can be
    // returned. Ownership is released first, or the deleter would close the handle a second time.
    // The code comes from the local variable because the handle must not be read after closing.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        return QStringLiteral("%1: %2").arg(path, gifError(error));
    return {};
}
