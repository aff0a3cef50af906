#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/SceneLoad.h"

namespace engine {

class Engine;

// Scenes by name. A scene is built by a function on the main thread; getting that function
// ready (reading and checking a scene file) may happen on a worker thread.
class Scenes {
public:
    using Builder = std::function<void(Engine&)>;
    struct Prepared {
        Builder build;      // set on success
        std::string error;  // set on failure; the current scene then stays
    };
    // Must not touch the engine: it may run on a worker. `progress` takes 0..1.
    using Preparer = std::function<Prepared(const std::function<void(float)>& progress)>;
    // Finds scenes that were not registered by name, such as scene files.
    using Provider = std::function<std::optional<Preparer>(const std::string& name)>;

    explicit Scenes(Engine& engine) : engine_(engine) {}
    ~Scenes();

    void Register(std::string name, Builder build);
    void RegisterPreparer(std::string name, Preparer prepare);
    void SetProvider(Provider provider) { provider_ = std::move(provider); }
    bool Exists(const std::string& name) const;

    // Replaces the active scene at the end of this frame; persistent objects stay.
    void Load(const std::string& name);
    void Reload() { Load(activeScene_); }
    // Prepares in the background; activates at the start of the first frame after it is
    // ready and allowed. Null when the name is unknown.
    std::shared_ptr<SceneLoad> LoadInBackground(const std::string& name);

    // Headless runs repeat exactly: a background load is then waited for at the start of
    // the next frame and shows its progress only there, never at a moment the worker picks.
    void SetSteadyLoads(bool steady) { steadyLoads_ = steady; }

    const std::string& activeSceneName() const { return activeScene_; }
    std::size_t loadCount() const { return loadCount_; }
    // Why the latest load was refused; empty once a scene has loaded since.
    const std::string& lastFailure() const { return lastFailure_; }

    // Frame loop.
    void ActivateReadyLoad();
    void PerformRequestedLoad();

private:
    std::optional<Preparer> FindPreparer(const std::string& name) const;
    void Activate(const std::string& name, const Builder& build);
    void Refuse(const std::string& name, const std::string& why);

    Engine& engine_;
    std::map<std::string, Preparer, std::less<>> preparers_;
    Provider provider_;
    std::string activeScene_;
    std::optional<std::string> requested_;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> operation;
        std::future<Prepared> result;
        std::optional<Prepared> prepared;  // taken from `result` once it is ready
    };
    std::optional<AsyncLoad> async_;
    std::size_t loadCount_ = 0;
    std::string lastFailure_;
    bool steadyLoads_ = false;
};

}  // namespace engine
