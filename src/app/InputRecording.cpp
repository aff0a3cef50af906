/*
 * Writes a run's inputs to a file, one JSON object per line: the start, then taps and player
 * inputs stamped with the engine's frame, then the frame count. Player input arrives through a
 * wrapper that Recorded puts around the real source, so the game reads the same values as before.
 * Write failures are remembered, not thrown, and End hands back the first one.
 */
#include "app/InputRecording.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "app/InputFormat.h"
#include "engine/core/Engine.h"
#include "kit/character/InputSource.h"

#ifndef SC_GAME_VERSION
#define SC_GAME_VERSION "unknown"
#endif

namespace app {

const char* RecordingStart::GameVersion() { return SC_GAME_VERSION; }

namespace {

// Reads the wrapped source and writes down what it gave.
class RecordedSource final : public kit::InputSource {
public:
    // Holds the recording by reference, so the recording must outlive the sources it wraps.
    RecordedSource(InputRecording& recording, std::shared_ptr<kit::InputSource> inner)
        : recording_(recording), inner_(std::move(inner)) {}

    kit::InputState Read(kit::CharacterMotor& motor) override {
        const kit::InputState state = inner_->Read(motor);
        recording_.Player(state);
        return state;
    }

private:
    InputRecording& recording_;
    std::shared_ptr<kit::InputSource> inner_;
};

}  // namespace

std::unique_ptr<InputRecording> InputRecording::Open(const std::filesystem::path& file, const RecordingStart& start,
                                                     engine::Engine& engine, std::string& problem) {
    std::error_code ignored;
    // The result can be ignored: if the folder is missing, opening the file fails next and gives
    // the problem.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        problem = "cannot write the recording " + file.string();
        return nullptr;
    }
    out << StartToJson(start).dump() << '\n';
    // The start line is not checked here. A failed stream stays failed when moved, so the next
    // Check reports it.
    return std::make_unique<InputRecording>(engine, std::move(out));
}

void InputRecording::Tap(glm::vec2 point) {
    nlohmann::ordered_json line;
    line["frame"] = engine_.time().frame();
    line["tap"] = {point.x, point.y};
    WriteLine(line);
}

// Only changes are written: a replay holds the last state until the next line.
void InputRecording::Player(const kit::InputState& state) {
    // Fire held over frames 10 to 14 and released at 15 gives two lines, at 10 and 15.
    if (lastPlayer_ && SameInput(*lastPlayer_, state)) return;
    lastPlayer_ = state;
    nlohmann::ordered_json line;
    line["frame"] = engine_.time().frame();
    line["player"] = InputToJson(state);
    WriteLine(line);
}

std::shared_ptr<kit::InputSource> InputRecording::Recorded(std::shared_ptr<kit::InputSource> source) {
    // Without this, a new source whose first input equals the old one's last would get no line.
    lastPlayer_.reset();  // a new character starts from nothing held
    return std::make_shared<RecordedSource>(*this, std::move(source));
}

std::string InputRecording::End(std::int64_t frames) {
    nlohmann::ordered_json line;
    line["end"] = frames;
    WriteLine(line);
    errno = 0;
    // Closing flushes what is still buffered, so a full disk may show only now; hence the Check
    // after it.
    out_.close();
    Check();
    return problem_;
}

void InputRecording::WriteLine(const nlohmann::ordered_json& line) {
    // After the first failure nothing more is written, and the first reason is kept.
    if (!problem_.empty()) return;
    // Successful calls do not clear errno, so an old value could pass for this write's reason.
    errno = 0;
    out_ << line.dump() << '\n';
    Check();
}

// The stream fails in the write that fails, so errno still says why.
void InputRecording::Check() {
    if (out_ || !problem_.empty()) return;
    // Copied at once, as later library calls may change errno.
    const int error = errno;
    problem_ = fmt::format("cannot be written: {}; it is cut short", error != 0 ? std::strerror(error) : "the write failed");
}

}  // namespace app
