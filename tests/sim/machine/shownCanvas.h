#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QScreen>
#include <QSize>
#include <QWindow>

#include <memory>

// A canvas of its own shown in a real view, as the panels show theirs, so that what Qt puts on
// the screen, device caches included, can be compared pixel for pixel.
struct ShownCanvas {
    ShownCanvas(QSize size, const QColor& background)
    {
        scene.setSceneRect(0, 0, size.width(), size.height());
        scene.setBackgroundBrush(background);
        view = std::make_unique<QGraphicsView>(&scene);
        view->setFixedSize(size);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->show();
    }

    QImage shown() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return view->windowHandle()->screen()->grabWindow(view->winId()).toImage();
    }

    QGraphicsScene scene;
    std::unique_ptr<QGraphicsView> view;
};
