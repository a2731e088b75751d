#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Writes a drawing as a single-frame GIF. Partly covered pixels are blended
// onto `background` (the colour of the canvas the image will sit on); pixels
// the drawing leaves (almost) uncovered become the GIF's transparent colour.
// Returns an error text, empty on success.
QString writeGif(const QImage &drawing, const QColor &background, const QString &path);

// The same flattening, for previews: the picture as a GIF reader will show it
// on its canvas.
QImage flattenOnto(const QImage &drawing, const QColor &background);
