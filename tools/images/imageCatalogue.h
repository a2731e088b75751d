#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

// Every picture the programs load from their images folder: its file name,
// its size in pixels, the colour of the canvas it is shown on, and how to draw it.
struct ImageRecipe {
    QString fileName;
    QSize size;
    QColor background;
    std::function<void(QPainter &)> draw;
};

QVector<ImageRecipe> imageCatalogue();
