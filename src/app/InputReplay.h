#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/InputRecording.h"
#include "kit/character/InputState.h"

namespace engine {
class Engine;
}

namespace kit {
class InputSource;
}

namespace app {

// Feeds a recording's inputs back to the game at the frames they were given: taps are
// queued as the recording's were, and the player character reads its recorded input.
// With the same start (seed, version, scene) the run repeats exactly.
class InputReplay {
public:
    struct Tap {
        std::int64_t frame;
        glm::vec2 point;
    };
    struct PlayerInput {
        std::int64_t frame;
        kit::InputState state;
    };

    // Reads the file; on a problem returns null and says "FILE:LINE: what is wrong".
    static std::unique_ptr<InputReplay> Load(const std::filesystem::path& file, std::string& problem);

    const RecordingStart& start() const { return start_; }
    // Why this recording cannot be replayed on a run that starts so (from another seed,
    // version, scene or profile); empty when it can.
    std::string Mismatch(const RecordingStart& run) const;
    // The frames the recorded run ran; without an end line, up to its last input.
    std::int64_t frames() const;

    void Attach(engine::Engine& engine);
    // Queues this frame's taps and hands the player character its inputs; call before each frame.
    void BeforeFrame();
    // The recorded state for the frame being run.
    kit::InputState PlayerAt(std::int64_t frame);

private:
    RecordingStart start_;
    std::vector<Tap> taps_;
    std::vector<PlayerInput> player_;
    std::optional<std::int64_t> end_;
    engine::Engine* engine_ = nullptr;
    std::size_t nextTap_ = 0;
    std::size_t nextPlayer_ = 0;
    std::shared_ptr<kit::InputSource> source_;
};

}  // namespace app
