#pragma once

#include <QRgb>
#include <QVector>

// Reduces a set of opaque colours to at most `maxColours` palette entries by
// median cut, and maps every colour to its nearest palette entry.
class MedianCut {
public:
    MedianCut(const QVector<QRgb> &pixels, int maxColours);

    const QVector<QRgb> &palette() const { return palette_; }
    int indexOf(QRgb colour) const;

private:
    QVector<QRgb> palette_;
};
