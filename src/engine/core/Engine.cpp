#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      settings_(options.settings ? std::move(options.settings) : std::make_unique<MemorySettingsStore>()),
      scheduler_(time_, log_),
      scenes_(std::make_unique<SceneManager>(*this)) {}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects first, while the systems they unregister from still exist.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    scenes_.reset();
    systems_.clear();
}

// ---- the frame ----

template <typename Fn>
void Engine::ForEachBehaviour(Fn&& fn) {
    // Behaviours added during the pass wait for their Start in the next frame.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) fn(*b);
    }
}

void Engine::Step(float unscaledDelta) {
    time_.BeginFrame(unscaledDelta);
    scheduler_.BeginFrame();

    mainThread_.Drain();
    scenes_->ActivateReadyLoad();
    RunStarts();

    while (time_.NextFixedStep()) {
        ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(Time::kFixedDeltaTime);
    }
    time_.EndFixedSteps();

    ForEachBehaviour([](Behaviour& b) { b.Update(); });
    scheduler_.ResumeDue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAfterRoutines();
    ForEachBehaviour([](Behaviour& b) { b.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAfterLateUpdate();
    ForEachBehaviour([](Behaviour& b) { b.OnGUI(); });

    DestroyMarked();
    scenes_->PerformRequestedLoad();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnEndOfFrame();
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateIndex_ = i;
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

// ---- creation ----

GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    if (parent) {
        object.parent_ = parent;
        object.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return object;
}

GameObject& Engine::Instantiate(const ObjectTemplate& tmpl, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    ConstructionScope scope(*this);
    GameObject& object = tmpl.Build(*this, parent);
    object.transform().SetPositionAndRotation(position, rotation);
    return object;
}

GameObject* Engine::Instantiate(const std::string& templateName, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    std::string error;
    std::shared_ptr<const ObjectTemplate> tmpl = templates_.Find(templateName, error);
    if (!tmpl) {
        log_.Error("cannot instantiate \"" + templateName + "\": " + error);
        return nullptr;
    }
    return &Instantiate(*tmpl, position, rotation, parent);
}

void Engine::OnComponentAttached(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->updateIndex_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    if (constructionDepth_ > 0) {
        pendingSync_.emplace_back(component);
    } else {
        Sync(component);
    }
}

void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    while (!pendingHierarchy_.empty() || !pendingSync_.empty()) {
        std::vector<Ref<GameObject>> hierarchy;
        hierarchy.swap(pendingHierarchy_);
        std::vector<Ref<Component>> components;
        components.swap(pendingSync_);
        for (const auto& ref : components) {
            if (Component* c = ref.get()) Sync(*c);
        }
        for (const auto& ref : hierarchy) {
            if (GameObject* o = ref.get()) SyncTree(*o);
        }
    }
}

// ---- lifecycle ----

void Engine::RefreshHierarchy(GameObject& object) {
    // Flags first for the whole subtree, so callbacks see a consistent hierarchy.
    struct Update {
        static void Flags(GameObject& o) {
            const bool parentActive = !o.parent_ || o.parent_->activeInHierarchy_;
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
            for (const auto& child : o.children_) Flags(*child);
        }
    };
    Update::Flags(object);
    if (constructionDepth_ > 0) {
        pendingHierarchy_.emplace_back(object);
        return;
    }
    SyncTree(object);
}

void Engine::SyncTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) Sync(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) SyncTree(*object.children_[i]);
}

void Engine::Sync(Component& c) {
    const GameObject& o = *c.object_;
    if (o.activeInHierarchy_ && !c.awoken_ && !c.destroying_) {
        c.awoken_ = true;
        c.Awake();
    }
    const bool want = !c.destroying_ && c.awoken_ && c.enabled_ && c.object_->activeInHierarchy_;
    if (want && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(c);
        }
    } else if (!want && c.live_) {
        c.live_ = false;
        c.OnDisable();
        scheduler_.StopOwnedBy(&c);
    }
}

// ---- destruction ----

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        Ref<GameObject> ref(object);
        scheduler_.Invoke([this, ref] { if (ref) markedObjects_.push_back(ref); }, delay, nullptr);
        return;
    }
    markedObjects_.emplace_back(object);
}

void Engine::Destroy(Component& component, float delay) {
    if (delay > 0) {
        Ref<Component> ref(component);
        scheduler_.Invoke([this, ref] { if (ref) markedComponents_.push_back(ref); }, delay, nullptr);
        return;
    }
    markedComponents_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Engine::DestroyMarked() {
    // OnDestroy may mark more; they go in the same frame.
    for (int round = 0; round < 64 && (!markedObjects_.empty() || !markedComponents_.empty()); ++round) {
        std::vector<Ref<Component>> components;
        components.swap(markedComponents_);
        for (const auto& ref : components) {
            if (Component* c = ref.get()) DestroyNow(*c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(markedObjects_);
        for (const auto& ref : objects) {
            if (GameObject* o = ref.get()) DestroyNow(*o);
        }
    }
}

void Engine::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    for (const auto& c : object.components_) c->destroying_ = true;
    for (const auto& child : object.children_) MarkDestroying(*child);
}

void Engine::CallOnDestroy(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        scheduler_.StopOwnedBy(&c);
        scheduler_.CancelInvokesOwnedBy(&c);
        if (c.awoken_) c.OnDestroy();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallOnDestroy(*object.children_[i]);
}

void Engine::ForgetBehaviour(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component); b && b->updateIndex_ < behaviours_.size() &&
                                                        behaviours_[b->updateIndex_] == b) {
        behaviours_[b->updateIndex_] = nullptr;
        b->updateIndex_ = SIZE_MAX;
    }
}

void Engine::ReleaseObject(GameObject& object) {
    for (const auto& c : object.components_) ForgetBehaviour(*c);
    for (const auto& child : object.children_) ReleaseObject(*child);
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    Ref<GameObject> alive(object);
    MarkDestroying(object);
    SyncTree(object);
    CallOnDestroy(object);
    if (!alive) return;
    ReleaseObject(object);
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        owned.reset();  // handles to it and its components now test false
    }
}

void Engine::DestroyNow(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    Sync(component);
    scheduler_.StopOwnedBy(&component);
    scheduler_.CancelInvokesOwnedBy(&component);
    if (component.awoken_) component.OnDestroy();
    ForgetBehaviour(component);
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root != &object) log_.Warning("DontDestroyOnLoad applies to root objects: keeping \"" + root->name_ + "\"");
    root->persistent_ = true;
}

void Engine::DestroySceneObjects() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneUnloading();
    std::vector<Ref<GameObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->persistent_) doomed.emplace_back(*root);
    }
    for (const auto& ref : doomed) {
        if (GameObject* o = ref.get()) DestroyNow(*o);
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const Ref<Component>& r) { return !r; }),
                         pendingStarts_.end());
}

void Engine::NotifySceneLoaded() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneLoaded();
}

// ---- queries ----

namespace {
template <typename Fn>
bool VisitActive(const GameObject& o, Fn& fn) {
    if (!o.activeInHierarchy()) return false;
    if (fn(o)) return true;
    for (const auto& child : o.children()) {
        if (VisitActive(*child, fn)) return true;
    }
    return false;
}
}  // namespace

GameObject* Engine::FindWithTag(std::string_view tag) const {
    const GameObject* found = nullptr;
    auto match = [&](const GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found != nullptr;
    };
    for (const auto& root : roots_) {
        if (VisitActive(*root, match)) break;
    }
    return const_cast<GameObject*>(found);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto match = [&](const GameObject& o) {
        if (o.CompareTag(tag)) found.push_back(const_cast<GameObject*>(&o));
        return false;
    };
    for (const auto& root : roots_) VisitActive(*root, match);
    return found;
}

GameObject* Engine::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->activeInHierarchy() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        GameObject* found = root->Find(path.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

}  // namespace engine
