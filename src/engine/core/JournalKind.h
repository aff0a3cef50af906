#pragma once

#include <string_view>

namespace engine {

// What kind of thing a journal entry tells: one of the named kinds each layer declares
// (engine::journal, kit::journal, services::journal, game::journal, app::journal), so
// that whoever records an entry and whoever listens for it spell it the same way. The
// name is what a transcript shows as the entry's "event".
class JournalKind {
public:
    explicit constexpr JournalKind(std::string_view name) : name_(name) {}

    constexpr std::string_view name() const { return name_; }
    friend constexpr bool operator==(JournalKind a, JournalKind b) { return a.name_ == b.name_; }

private:
    std::string_view name_;  // a constant's text, never freed
};

}  // namespace engine
