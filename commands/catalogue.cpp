#include "commands/catalogue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace commands {
namespace {

// The commands as their files register them, with their places; sorted once, when first asked
// for (every file has registered its commands before main starts).
std::vector<std::pair<int, const Command*>>& Registered() {
    static std::vector<std::pair<int, const Command*>> registered;
    return registered;
}

const std::vector<const Command*>& Sorted() {
    static const std::vector<const Command*> sorted = [] {
        auto registered = Registered();
        std::stable_sort(registered.begin(), registered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const Command*> commands;
        for (const auto& [order, command] : registered)
            commands.push_back(command);
        return commands;
    }();
    return sorted;
}

} // namespace

Registration::Registration(const Command& command, int order) {
    Registered().emplace_back(order, &command);
}

std::span<const Command* const> Catalogue() {
    return Sorted();
}

const Command* FindCommand(std::string_view name) {
    for (const Command* c : Sorted())
        if (c->name == name)
            return c;
    return nullptr;
}

} // namespace commands
