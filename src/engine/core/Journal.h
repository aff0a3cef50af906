#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// One thing that happened in the game, worth a line of a transcript: a scene loaded, a
// panel shown, a setting written, a level won with its stars, a kill, a hit taken.
struct JournalEntry {
    using Value = std::variant<std::int64_t, double, bool, std::string>;
    std::string kind;  // "scene", "panel", "level complete", "kill", ...
    std::vector<std::pair<std::string, Value>> fields;

    const Value* Find(std::string_view name) const;
    std::int64_t Int(std::string_view name, std::int64_t fallback = 0) const;
    std::string Text(std::string_view name) const;
};

// The game's record of events: code anywhere records, whoever listens (the headless
// transcript, the bot, the invariant checks, tests) hears each entry at once, on the frame
// loop. With nobody listening a record costs one check.
class Journal : public EngineSystem {
public:
    using Listener = std::function<void(const JournalEntry&)>;

    explicit Journal(Engine&) {}

    bool listening() const { return !listeners_.empty(); }
    std::size_t Listen(Listener listener);
    void StopListening(std::size_t id);

    void Record(JournalEntry entry);
    void Record(std::string kind, std::vector<std::pair<std::string, JournalEntry::Value>> fields = {}) {
        if (listening()) Record(JournalEntry{std::move(kind), std::move(fields)});
    }

private:
    std::vector<std::pair<std::size_t, Listener>> listeners_;
    std::size_t nextId_ = 1;
};

}  // namespace engine
