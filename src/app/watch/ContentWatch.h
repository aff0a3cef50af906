#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace app {

// For the level designer (--watch): while the game runs, the content folder is looked at
// every half second of real time. When a scene, template, clip list or other content file
// has changed, the whole folder is checked by `program validate` run as a program of its
// own (the check builds the levels, and the game's singletons must stay the running
// game's), while the game plays on. If it passes, the scene being played is loaded again
// from the files, in place: the same level, the player character where it stood and
// looking where it looked, the objective waved away. If it does not, its problems are
// shown on screen and written to the log, and the last good version plays on until the
// next change.
class ContentWatch {
public:
    ContentWatch(engine::Engine& engine, std::filesystem::path contentDir, std::filesystem::path program = "/proc/self/exe",
                 double everySeconds = 0.5);
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    // Call before each frame: looks at the folder when due, and puts the player back after
    // a reload.
    void BeforeFrame();
    // Looks at the folder now, due or not.
    void LookNow();
    // A check of a change is under way.
    bool checking() const { return checker_ > 0; }
    // Waits for that check and takes its outcome (tests).
    void WaitForCheck();

    // What is on screen now: the problems of the last change, empty once a change loaded.
    const std::vector<std::string>& problems() const { return problems_; }
    int reloads() const { return reloads_; }

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::filesystem::path, Stamp>;
    // Where the player was and where it looked, to put it back after a reload.
    struct Place {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 view;  // the camera's forward
    };

    Stamps Scan() const;
    void StartCheck();
    void FinishCheck(bool wait);
    void Reload();
    void ShowProblems();
    void PutPlayerBack();
    std::optional<Place> PlayerPlace() const;

    engine::Engine& engine_;
    std::filesystem::path contentDir_;
    std::filesystem::path program_;
    double everySeconds_;
    int checker_ = 0;            // the validating program's process while it runs
    bool changedAgain_ = false;  // ... and the folder changed again meanwhile
    std::filesystem::path report_;
    double nextLook_ = 0;
    Stamps stamps_;
    std::vector<std::string> problems_;
    int reloads_ = 0;
    std::optional<Place> returnTo_;  // after a reload, until the new level has placed its player
    int settleFrames_ = 0;
    engine::Ref<engine::SceneObject> overlay_;
};

}  // namespace app
