#pragma once

#include <functional>
#include <map>
#include <string>

// Key actions by name. Every action takes the label of the key position that fired it; the
// owner of each action binds it once the panel is built.
class ActionTable {
public:
    using Action = std::function<void(const std::string& label)>;

    void bind(const std::string& name, Action action);
    // An unbound name does nothing, like a key whose action is still the do-nothing stub.
    void call(const std::string& name, const std::string& label) const;
    bool has(const std::string& name) const;

private:
    std::map<std::string, Action, std::less<>> actions;
};
