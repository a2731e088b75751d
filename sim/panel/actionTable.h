#pragma once

#include <QString>

#include <functional>
#include <map>

// Key actions by name. Every action takes the label of the key position that fired it; the
// owner of each action binds it once the panel is built.
class ActionTable {
public:
    using Action = std::function<void(const QString& label)>;

    void bind(const QString& name, Action action);
    // An unbound name does nothing, like a key whose action is still the do-nothing stub.
    void call(const QString& name, const QString& label) const;
    bool has(const QString& name) const;

private:
    std::map<QString, Action> actions;
};
