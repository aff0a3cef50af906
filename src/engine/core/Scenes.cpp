/*
 * Loads scenes in two steps: a preparer yields a builder or an error, then the builder fills the
 * engine on the calling thread. Load only records a name, which PerformRequestedLoad prepares and
 * activates in one go; LoadInBackground prepares on a worker, and ActivateReadyLoad picks up the
 * result. Both paths end in Activate, and a failed preparation never reaches it, so the current
 * scene stays.
 */
#include "engine/core/Scenes.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/JournalKinds.h"

namespace engine {

namespace {
// A preparer that throws fails its load instead of taking the program down.
Scenes::Prepared RunPreparer(const Scenes::Preparer& prepare, const std::function<void(float)>& report) {
    try {
        return prepare(report);
    } catch (const std::exception& e) {
        return {{}, e.what()};
    } catch (...) {
        return {{}, "unknown error while preparing the scene"};
    }
}
}  // namespace

Scenes::~Scenes() {
    if (async_ && async_->result.valid()) async_->result.wait();
}

void Scenes::Register(std::string name, Builder build) {
    // Wraps the builder as a preparer with nothing to do, which hands out a copy each time so that
    // the scene can be loaded again.
    preparers_[std::move(name)] = [build = std::move(build)](const std::function<void(float)>&) { return Prepared{build, {}}; };
}

void Scenes::RegisterPreparer(std::string name, Preparer prepare) { preparers_[std::move(name)] = std::move(prepare); }

std::optional<Scenes::Preparer> Scenes::FindPreparer(const std::string& name) const {
    if (auto it = preparers_.find(name); it != preparers_.end()) return it->second;
    if (provider_) return provider_(name);
    return std::nullopt;
}

bool Scenes::Exists(const std::string& name) const { return FindPreparer(name).has_value(); }

void Scenes::Load(const std::string& name) { requested_ = name; }

void Scenes::Refuse(const std::string& name, const std::string& why) {
    lastFailure_ = "cannot load scene \"" + name + "\": " + why;
    engine_.log().Error(lastFailure_);
}

void Scenes::PerformRequestedLoad() {
    if (!requested_) return;
    // Copied and cleared before building, so that a Load made by the builder is kept for the next
    // call.
    const std::string name = *requested_;
    requested_.reset();
    std::optional<Preparer> prepare = FindPreparer(name);
    if (!prepare) {
        Refuse(name, "no such scene");
        return;
    }
    Prepared prepared = RunPreparer(*prepare, [](float) {});
    if (!prepared.build) {
        Refuse(name, prepared.error);
        return;
    }
    Activate(name, prepared.build);
}

std::shared_ptr<SceneLoad> Scenes::LoadInBackground(const std::string& name) {
    std::optional<Preparer> prepare = FindPreparer(name);
    if (!prepare) {
        engine_.log().Error("cannot load scene \"" + name + "\": no such scene");
        return nullptr;
    }
    if (async_) {
        engine_.log().Warning("scene \"" + async_->operation->sceneName() + "\" was still loading; \"" + name + "\" replaces it");
        // The future is no longer valid once ActivateReadyLoad has taken its result; until then,
        // waiting here keeps two background preparers from running at once.
        if (async_->result.valid()) async_->result.wait();
    }
    auto operation = std::make_shared<SceneLoad>();
    operation->sceneName_ = name;
    std::weak_ptr<SceneLoad> weak = operation;
    auto report = [weak, steady = steadyLoads_](float fraction) {
        if (steady) return;  // shown when the frame loop takes the result
        // A fraction of 0.5 shows as 0.45; the last tenth is left for activation. The weak pointer
        // keeps the worker from prolonging the operation's life.
        if (auto op = weak.lock()) op->progress_.store(0.9f * std::clamp(fraction, 0.0f, 1.0f));
    };
    std::future<Prepared> result = std::async(std::launch::async, [prepare = std::move(*prepare), report] {
        Prepared prepared = RunPreparer(prepare, report);
        report(1.0f);
        return prepared;
    });
    async_ = AsyncLoad{operation, std::move(result)};
    return operation;
}

void Scenes::ActivateReadyLoad() {
    if (!async_) return;
    if (!async_->prepared) {
        // Steady loads skip this poll, so get() below blocks until the worker is done.
        if (!steadyLoads_ && async_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        async_->prepared = async_->result.get();
        if (steadyLoads_) async_->operation->progress_.store(0.9f);
        if (async_->prepared->build) async_->operation->ready_.store(true);
    }
    const bool failed = !async_->prepared->build;
    if (!failed && !async_->operation->activationAllowed()) return;  // holds at 0.9
    Prepared prepared = std::move(*async_->prepared);
    std::shared_ptr<SceneLoad> keep = async_->operation;
    // Emptied before the builder runs, so that a background load started by it finds the place
    // free and is not cleared afterwards.
    async_.reset();
    if (failed) {
        // The error is a plain string, so it is written before the atomic flag that tells readers
        // they may read it.
        keep->error_ = prepared.error;
        keep->failed_.store(true);
        keep->done_.store(true);
        engine_.log().Error("cannot load scene \"" + keep->sceneName() + "\": " + prepared.error);
        return;
    }
    Activate(keep->sceneName(), prepared.build);
    keep->progress_.store(1.0f);
    keep->done_.store(true);
}

void Scenes::Activate(const std::string& name, const Builder& build) {
    engine_.DestroySceneObjects();
    activeScene_ = name;
    lastFailure_.clear();
    ++loadCount_;
    {
        // The scope ends before NotifySceneLoaded, so that call comes only once construction is
        // over.
        Engine::ConstructionScope scope(engine_);
        build(engine_);
    }
    engine_.NotifySceneLoaded();
    engine_.log().Debug("scene \"" + name + "\" loaded");
    engine_.System<Journal>().Record(journal::kScene, [&](JournalEntry& e) { e.Add("name", name); });
}

}  // namespace engine
