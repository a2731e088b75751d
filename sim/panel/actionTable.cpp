#include "panel/actionTable.h"

void ActionTable::bind(const QString& name, Action action) { actions[name] = std::move(action); }

void ActionTable::call(const QString& name, const QString& label) const
{
    const auto it = actions.find(name);
    if (it == actions.end() || !it->second)
        return;
    // A copy, so an action that rebinds its own name does not pull the ground from under it.
    const Action action = it->second;
    action(label);
}

bool ActionTable::has(const QString& name) const { return actions.count(name) != 0; }
