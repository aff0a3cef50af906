#pragma once

#include <atomic>
#include <string>

namespace engine {

// A background scene load. Progress runs 0..0.9 while the scene is prepared, holds at 0.9
// until activation is allowed, and reaches 1 when the scene is active.
class SceneLoad {
public:
    float progress() const { return progress_.load(); }
    bool done() const { return done_.load(); }
    // Prepared and waiting to be let in: Activate() brings the scene in on the next frame.
    bool ready() const { return ready_.load(); }
    bool failed() const { return failed_.load(); }
    const std::string& error() const { return error_; }  // read once failed() is true
    const std::string& sceneName() const { return sceneName_; }

    // A background load is held at 0.9 until its owner lets the scene in.
    bool activationAllowed() const { return allow_.load(); }
    void Activate() { allow_.store(true); }

private:
    friend class Scenes;
    std::string sceneName_;
    std::atomic<float> progress_{0};
    std::atomic<bool> allow_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> ready_{false};
    std::atomic<bool> failed_{false};
    std::string error_;
};

}  // namespace engine
