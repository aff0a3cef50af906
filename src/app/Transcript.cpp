#include "app/Transcript.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/settings/ObservedSettingsStore.h"

namespace app {

namespace {

nlohmann::json ToJson(const engine::JournalEntry::Value& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

Transcript::Transcript(engine::Engine& engine, std::ostream& out, engine::ObservedSettingsStore* profile)
    : engine_(engine), out_(out), profile_(profile) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Write(e); });
    if (profile_) {
        profile_->SetObserver([this](const std::string& key, const std::variant<std::int32_t, std::string>& value) {
            engine::JournalEntry entry{"profile", {{"key", key}}};
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                entry.fields.emplace_back("value", static_cast<std::int64_t>(*number));
            } else {
                entry.fields.emplace_back("value", std::get<std::string>(value));
            }
            Write(entry);
        });
    }
}

Transcript::~Transcript() {
    if (profile_) profile_->SetObserver(nullptr);
    if (auto* journal = engine_.FindSystem<engine::Journal>()) journal->StopListening(listener_);
}

void Transcript::Write(const engine::JournalEntry& entry) {
    nlohmann::ordered_json line;
    line["frame"] = engine_.time().frame();
    line["time"] = std::round(engine_.time().gameTime() * 1000.0) / 1000.0;
    line["event"] = entry.kind;
    for (const auto& [name, value] : entry.fields) line[name] = ToJson(value);
    out_ << line.dump() << '\n';
    ++lines_;
}

}  // namespace app
