#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "kit/character/InputState.h"

namespace engine {
class Engine;
}

namespace kit {
class InputSource;
}

namespace app {

// What a recording holds at its top: the run it was made in. A replay must start the
// same way, or the same inputs would drive a different game.
struct RecordingStart {
    static constexpr int kFormat = 2;  // 2: the starting profile's fingerprint
    static const char* GameVersion();

    int format = kFormat;
    std::string version = GameVersion();
    std::uint64_t seed = 1;
    std::string scene;
    int chapter = 0;  // 1-based, as on the command line; 0: not given
    int level = 0;
    std::int64_t clock = 0;      // the run's wall clock at its start, in seconds since 1970 (UTC)
    std::int64_t utcOffset = 0;  // the device's time zone then, in seconds
    std::string profile;         // ProfileFingerprint of the profile as the run opened it
};

// Writes every input a run receives, by frame, as JSON lines: the start first, then
// taps (reference-canvas points, queued as clicks are) and the player character's input
// whenever it changes, and at the end the number of frames run. A write that fails (a
// full disk) is noted, and End says so.
class InputRecording {
public:
    // Null with the reason when the file cannot be written.
    static std::unique_ptr<InputRecording> Open(const std::filesystem::path& file, const RecordingStart& start,
                                                engine::Engine& engine, std::string& problem);

    void Tap(glm::vec2 point);
    void Player(const kit::InputState& state);
    // Wraps a character's input source so that what it gives is recorded as it is read.
    std::shared_ptr<kit::InputSource> Recorded(std::shared_ptr<kit::InputSource> source);
    // Writes the end line and what is buffered; empty when every line reached the file, else
    // what went wrong.
    std::string End(std::int64_t frames);

    InputRecording(engine::Engine& engine, std::ofstream out) : engine_(engine), out_(std::move(out)) {}

private:
    void WriteLine(const nlohmann::ordered_json& line);
    void Check();

    engine::Engine& engine_;
    std::ofstream out_;
    std::optional<kit::InputState> lastPlayer_;
    std::string problem_;
};

}  // namespace app
