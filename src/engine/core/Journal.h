#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/JournalKind.h"
#include "engine/core/Signal.h"

namespace engine {

class Engine;

// One thing that happened in the game, worth a line of a transcript: a scene loaded, a
// panel shown, a setting written, a level won with its stars, a kill, a hit taken.
struct JournalEntry {
    using Value = std::variant<std::int64_t, double, bool, std::string>;
    using Fields = std::vector<std::pair<std::string, Value>>;

    JournalKind kind;
    Fields fields;

    explicit JournalEntry(JournalKind entryKind, Fields entryFields = {}) : kind(entryKind), fields(std::move(entryFields)) {}

    // Adds a field: whole numbers are kept as 64-bit, other numbers as double, text as text.
    JournalEntry& Add(std::string name, bool value) { return Put(std::move(name), value); }
    template <std::integral I>
    requires(!std::same_as<I, bool>) JournalEntry& Add(std::string name, I value) {
        return Put(std::move(name), static_cast<std::int64_t>(value));
    }
    template <std::floating_point F>
    JournalEntry& Add(std::string name, F value) {
        return Put(std::move(name), static_cast<double>(value));
    }
    JournalEntry& Add(std::string name, std::string_view value) { return Put(std::move(name), std::string(value)); }
    JournalEntry& Add(std::string name, const char* value) { return Put(std::move(name), std::string(value)); }
    JournalEntry& Add(std::string name, std::string value) { return Put(std::move(name), std::move(value)); }
    JournalEntry& Add(std::string name, Value value) { return Put(std::move(name), std::move(value)); }

    const Value* Find(std::string_view name) const;
    std::int64_t Int(std::string_view name, std::int64_t fallback = 0) const;
    std::string Text(std::string_view name) const;

private:
    JournalEntry& Put(std::string name, Value value) {
        fields.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// The game's record of events: code anywhere records, whoever listens (the headless
// transcript, the bot, the invariant checks, tests) hears each entry at once, on the frame
// loop. With nobody listening a record costs one check: its fields are not even made.
class Journal : public EngineSystem {
public:
    using Listener = std::function<void(const JournalEntry&)>;

    explicit Journal(Engine&) {}

    bool listening() const { return !entries_.empty(); }
    // The listener hears every entry until the subscription ends.
    Subscription Listen(Listener listener) { return entries_.Subscribe(std::move(listener)); }

    // An entry without fields.
    void Record(JournalKind kind) {
        if (listening()) entries_.Emit(JournalEntry(kind));
    }
    // An entry whose fields `fill` adds (entry.Add(...)); called only when someone listens.
    template <typename Fill>
    requires std::invocable<Fill&, JournalEntry&>
    void Record(JournalKind kind, Fill&& fill) {
        if (!listening()) return;
        JournalEntry entry(kind);
        fill(entry);
        entries_.Emit(entry);
    }
    // An entry made elsewhere, told as it is.
    void Record(const JournalEntry& entry) {
        if (listening()) entries_.Emit(entry);
    }

private:
    Signal<const JournalEntry&> entries_;
};

}  // namespace engine
