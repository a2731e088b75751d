#include "switches/actionTable.h"

void ActionTable::bind(const std::string& name, Action action) { actions[name] = std::move(action); }

void ActionTable::call(const std::string& name, const std::string& label) const
{
    const auto it = actions.find(name);
    if (it == actions.end() || !it->second)
        return;
    // A copy, so an action that rebinds its own name does not pull the ground from under it.
    const Action action = it->second;
    action(label);
}

bool ActionTable::has(const std::string& name) const { return actions.count(name) != 0; }
