#pragma once

#include <atomic>
#include <string>

namespace engine {

// A background scene load. Progress runs 0..0.9 while the scene is prepared, holds at 0.9
// until activation is allowed, and reaches 1 when the scene is active.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    const std::string& error() const { return error_; }  // read once failed() is true
    const std::string& sceneName() const { return sceneName_; }

    bool allowSceneActivation() const { return allow_.load(); }
    void SetAllowSceneActivation(bool allow) { allow_.store(allow); }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::atomic<float> progress_{0};
    std::atomic<bool> allow_{true};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string error_;
};

}  // namespace engine
