#pragma once

#include <QRect>
#include <QString>

// What the simulator needs to know about the host: the system's name and the first
// three characters of the hardware name. Read once at start; tests build their own.
struct Platform {
    QString sysname;
    QString machine;

    static Platform fromHost();
};

// Font steps and window geometries that follow from the platform.
struct PlatformLayout {
    int fs = 0;  // panel texts
    int fo = -2; // editor and console texts
    QString mainGeometry;
    QString editorGeometry;
    QString operGeometry;
    QString memoryMapGeometry;
};

PlatformLayout layoutFor(const Platform& platform);

// "680x420+21+30" -> QRect(21, 30, 680, 420); an unreadable text gives an empty rect.
QRect geometryRect(const QString& geometry);
