#include "app/Transcript.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Engine.h"

namespace app {

Transcript::Transcript(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Write(e); });
}

Transcript::~Transcript() = default;

void Transcript::Write(const engine::JournalEntry& entry) {
    nlohmann::ordered_json line;
    line["frame"] = engine_.time().frame();
    line["time"] = std::round(engine_.time().gameTime() * 1000.0) / 1000.0;
    line["event"] = entry.kind.name();
    for (const auto& field : entry.fields) {
        std::visit([&](const auto& v) { line[field.first] = v; }, field.second);
    }
    // Log lines and names can carry whatever bytes a command line or file held; a byte that
    // is no UTF-8 is written as U+FFFD rather than ending the run.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    ++lines_;
}

}  // namespace app
