#pragma once

#include <QString>

#include <variant>

// File names as the editor uses them: every source lives in the programs folder.

// `name` with its last extension (from the last dot of the last component, leading dots not
// counting) replaced by `extension` (".vxh", ".vxm"); a name without one gains it.
QString withExtension(const QString& name, const QString& extension);

// The name without its last extension.
QString withoutExtension(const QString& name);

struct NameRefused {
    QString reason; // a console line
};

// A name typed for a new source: its extension made ".vxs", or refused when it would reach
// outside the programs folder (a folder separator or "..") or is empty.
std::variant<QString, NameRefused> newSourceName(const QString& typed);
