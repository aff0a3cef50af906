#include "app/Transcript.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace app {

Transcript::Transcript(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) { Write(e); });
}

Transcript::~Transcript() = default;

void Transcript::Write(const engine::JournalEntry& entry) {
    if (!problem_.empty()) return;
    nlohmann::ordered_json line;
    line["frame"] = engine_.time().frame();
    line["time"] = std::round(engine_.time().gameTime() * 1000.0) / 1000.0;
    line["event"] = entry.kind.name();
    for (const auto& field : entry.fields) {
        std::visit([&](const auto& v) { line[field.first] = v; }, field.second);
    }
    // Log lines and names can carry whatever bytes a command line or file held; a byte that
    // is no UTF-8 is written as U+FFFD rather than ending the run.
    errno = 0;
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    Check();
    if (problem_.empty()) ++lines_;
}

// The stream fails in the write that fails, so errno still says why.
void Transcript::Check() {
    if (out_ || !problem_.empty()) return;
    const int error = errno;
    problem_ = fmt::format("cannot be written: {}; it is cut short", error != 0 ? std::strerror(error) : "the write failed");
}

std::string Transcript::Finish() {
    errno = 0;
    out_.flush();
    Check();
    return problem_;
}

}  // namespace app
