/*
 * Picks the palette once, in the constructor, and answers lookups from it afterwards. Pixels are
 * counted per distinct colour; if those fit the limit they become the palette unchanged. Otherwise
 * a single box holding all of them is split repeatedly, and each final box contributes its mean.
 * Indices from indexOf refer to the order in which the constructor appended the entries.
 */
#include "medianCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace {

struct Entry {
    std::array<int, 3> rgb;
    long count;
};

struct Box {
    std::vector<Entry> entries;

    int widestChannel(int &range) const
    {
        int best = 0;
        // Starts below zero so that a box of one colour still reports range 0. Equal ranges keep
        // the earlier channel. The box must not be empty, because the iterators are dereferenced.
        range = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [lo, hi] = std::minmax_element(entries.begin(), entries.end(),
                [c](const Entry &a, const Entry &b) { return a.rgb[c] < b.rgb[c]; });
            const int r = hi->rgb[c] - lo->rgb[c];
            if (r > range) {
                range = r;
                best = c;
            }
        }
        return best;
    }

    long population() const
    {
        long n = 0;
        for (const Entry &e : entries)
            n += e.count;
        return n;
    }

    // Weighted by pixel count: values 0 with count 3 and 100 with count 1 give 25, not 50.
    QRgb mean() const
    {
        double sum[3] = {0, 0, 0};
        const double n = static_cast<double>(population());
        for (const Entry &e : entries)
            for (int c = 0; c < 3; ++c)
                sum[c] += static_cast<double>(e.rgb[c]) * static_cast<double>(e.count);
        return qRgb(qRound(sum[0] / n), qRound(sum[1] / n), qRound(sum[2] / n));
    }
};

}  // namespace

MedianCut::MedianCut(const QVector<QRgb> &pixels, int maxColours)
{
    // Alpha is forced to opaque, so pixels that differ only in alpha share one entry.
    std::map<QRgb, long> histogram;
    for (QRgb p : pixels)
        ++histogram[p | 0xff000000u];

    if (static_cast<int>(histogram.size()) <= maxColours) {
        for (const auto &[colour, count] : histogram)
            palette_.append(colour);
        return;
    }

    std::vector<Box> boxes(1);
    for (const auto &[colour, count] : histogram)
        boxes[0].entries.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, count});

    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box whose widest channel range, weighted by how many pixels
        // it holds, is largest: big smooth gradients get the most entries.
        int chosen = -1;
        double bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].entries.size() < 2)
                continue;
            int range = 0;
            boxes[i].widestChannel(range);
            // The square root damps the pixel count: range 10 over 400 pixels scores 200, range 40
            // over 16 pixels scores 160.
            const double score = static_cast<double>(range) * std::sqrt(static_cast<double>(boxes[i].population()));
            if (score > bestScore) {
                bestScore = score;
                chosen = static_cast<int>(i);
            }
        }
        if (chosen < 0)
            break;

        Box &box = boxes[static_cast<std::size_t>(chosen)];
        int range = 0;
        const int channel = box.widestChannel(range);
        std::sort(box.entries.begin(), box.entries.end(),
            [channel](const Entry &a, const Entry &b) { return a.rgb[channel] < b.rgb[channel]; });
        // The cut falls where half the pixels, not half the colours, lie below it.
        const long half = box.population() / 2;
        long running = 0;
        std::size_t cut = 1;
        for (; cut < box.entries.size(); ++cut) {
            running += box.entries[cut - 1].count;
            if (running >= half)
                break;
        }
        // Both halves must keep an entry. Counts 1, 1, 6 have half 4, so the loop runs out at cut
        // 3 and this brings it back to 2.
        cut = std::clamp<std::size_t>(cut, 1, box.entries.size() - 1);
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut), box.entries.end());
        box.entries.resize(cut);
        // This may reallocate the vector and leave `box` dangling, so it comes after the last use
        // of `box`.
        boxes.push_back(std::move(upper));
    }

    for (const Box &b : boxes)
        palette_.append(b.mean());
}

int MedianCut::indexOf(QRgb colour) const
{
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < palette_.size(); ++i) {
        const long dr = qRed(colour) - qRed(palette_[i]);
        const long dg = qGreen(colour) - qGreen(palette_[i]);
        const long db = qBlue(colour) - qBlue(palette_[i]);
        // Green weighs most and blue least, roughly as the eye sees them.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // Strictly less, so ties keep the lowest index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}
