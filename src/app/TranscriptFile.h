#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "app/Transcript.h"

namespace engine {
class Engine;
}

namespace app {

// The file --transcript names, and the run's Transcript writing into it.
class TranscriptFile {
public:
    // Makes its folder and opens the file; false, with the reason on `err`, when it cannot.
    // An empty path asks for no transcript, which opens.
    bool Open(const std::filesystem::path& path, std::ostream& err);
    // The transcript starts listening to the engine's journal (when a file is open).
    void Start(engine::Engine& engine);
    // The last lines go out and the file is closed: a transcript that could not be written
    // whole fails the run. Returns the run's status so amended.
    int Finish(int status, std::ostream& err);

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::optional<Transcript> transcript_;
};

}  // namespace app
