#pragma once

// The grading runner run as a command would be, in a folder of its own, with what it writes
// kept for the test.

#include "batch/batchRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

struct BatchRig {
    // A file in the folder: program words one to a line, or any text.
    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(QDir(dir.path()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    int run(const QStringList& arguments)
    {
        BatchRunner runner(
            [this](std::string_view line) {
                out += QByteArray(line.data(), static_cast<qsizetype>(line.size()));
                return true;
            },
            [this](std::string_view text) {
                err += QByteArray(text.data(), static_cast<qsizetype>(text.size()));
                return true;
            },
            dir.path().toStdString());
        return runner.run(commandLine(arguments));
    }

    // A command line as main() hands it over: the program name first, every argument as bytes.
    static std::vector<std::string> commandLine(const QStringList& arguments)
    {
        std::vector<std::string> line{"taviksim"};
        for (const QString& argument : arguments)
            line.push_back(argument.toStdString());
        return line;
    }

    QList<QByteArray> lines() const
    {
        QList<QByteArray> all = out.split('\n');
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        return all;
    }
    std::vector<QJsonObject> objects() const
    {
        std::vector<QJsonObject> all;
        for (const QByteArray& line : lines())
            all.push_back(QJsonDocument::fromJson(line).object());
        return all;
    }

    QTemporaryDir dir;
    QByteArray out;
    QByteArray err;
};
