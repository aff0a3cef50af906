#include "engine/core/Engine.h"

#include "engine/core/MediaCatalogs.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Scenes.h"
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

namespace {

// The current engine of this thread; the others alive here hang below it, each linked to
// the one that was current before it. A plain pointer, so it is still there for an engine
// that goes after the thread's own objects.
thread_local Engine* currentEngine = nullptr;

}  // namespace

Engine* Engine::Current() { return currentEngine; }

void Engine::MakeCurrent() {
    if (currentEngine == this) return;
    // Another thread's list of engines is not this one's to change.
    if (std::this_thread::get_id() != thread_) {
        SC_DEBUG_CHECK(std::this_thread::get_id() == thread_, "an engine used off the thread that made it");
        return;
    }
    LeaveThread();
    below_ = currentEngine;
    if (below_) below_->above_ = this;
    currentEngine = this;
}

void Engine::LeaveThread() {
    if (above_) {
        above_->below_ = below_;
    } else if (currentEngine == this) {
        currentEngine = below_;
    }
    if (below_) below_->above_ = above_;
    above_ = below_ = nullptr;
}

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SystemClock>()),
      settings_(options.settings ? std::move(options.settings) : std::make_unique<MemorySettingsStore>()),
      scheduler_(time_, log_),
      cacheFolder_(std::move(options.cacheFolder)),
      media_(options.media ? std::move(options.media) : std::make_shared<MediaCatalogs>()),
      scenes_(std::make_unique<Scenes>(*this)) {
    MakeCurrent();
}

Engine::~Engine() {
    // Its objects' last calls see this engine's names, whichever engine was current.
    MakeCurrent();
    shuttingDown_ = true;
    // Objects first, while the systems they unregister from still exist.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    scenes_.reset();
    ordered_.clear();
    // Each in turn, so that one going can still find those that have not gone yet.
    for (SystemEntry& entry : systems_) {
        entry.system.reset();
        byType_[entry.type] = nullptr;
    }
    systems_.clear();
    LeaveThread();
    // The next engine on this thread takes the table; an object of ours left in it would
    // free a slot that by then names one of that engine's.
    SC_DEBUG_CHECK(slots_.liveCount() == 0, "an engine's object outlived it");
    ObjectSlots::Return(slots_);
}

std::size_t Engine::NextSystemTypeNumber() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// ---- the frame ----

template <typename Fn>
void Engine::ForEachBehaviour(std::size_t phase, Fn&& fn) {
    // Behaviours added during the pass wait for their Start in the next frame.
    // Whether an entry runs is read as the pass reaches it: one switched off earlier in the
    // pass is not called.
    const PhaseList& list = phases_[phase];
    const std::size_t count = list.size();
    for (std::size_t i = list.NextRunning(0, count); i < count; i = list.NextRunning(i + 1, count)) fn(*list.at(i));
}

// A behaviour's entries say whether it runs (live and begun), so a pass reads the lists
// alone and never the behaviours that sit idle (a level's parts waiting switched off).
void Engine::RefreshPhases(Component& component) {
    Behaviour* b = component.AsBehaviour();
    if (!b) return;
    const bool runs = b->live_ && b->started_;
    for (std::size_t phase = 0; phase < phases_.size(); ++phase) {
        const std::size_t index = b->phaseIndex_[phase];
        if (phases_[phase].Holds(index, b)) phases_[phase].SetRuns(index, runs);
    }
}

void Engine::LeavePhase(Behaviour& behaviour, std::size_t phase) {
    std::size_t& index = behaviour.phaseIndex_[phase];
    if (phases_[phase].Holds(index, &behaviour)) phases_[phase].Clear(index);
    index = SIZE_MAX;
    phasesHaveGaps_ = true;
}

// Closes the gaps left by behaviours that went or left a phase; only after the passes.
void Engine::CompactPhases() {
    static_assert(Behaviour::kPhaseCount == std::tuple_size_v<decltype(phases_)>, "one list per phase of the frame");
    if (!phasesHaveGaps_) return;
    phasesHaveGaps_ = false;
    for (std::size_t phase = 0; phase < phases_.size(); ++phase) {
        phases_[phase].Compact([phase](Behaviour& b, std::size_t index) { b.phaseIndex_[phase] = index; });
    }
}

void Engine::SortSystems() {
    if (!orderStale_) return;
    orderStale_ = false;
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const EngineSystem* a, const EngineSystem* b) { return a->order() < b->order(); });
}

template <typename Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // By index: a system created inside a hook joins the end of this pass.
    for (std::size_t i = 0; i < ordered_.size(); ++i) fn(*ordered_[i]);
}

void Engine::Step(float unscaledDelta) {
    MakeCurrent();
    SortSystems();
    time_.BeginFrame(unscaledDelta);
    scheduler_.BeginFrame();

    mainThread_.Drain();
    scenes_->ActivateReadyLoad();
    RunStarts();

    while (time_.NextPhysicsStep()) {
        ForEachBehaviour(Behaviour::PhysicsStep, [](Behaviour& b) { b.OnPhysicsStep(); });
        ForEachSystem([&](EngineSystem& s) { s.OnPhysicsStep(Time::kPhysicsStep); });
    }
    time_.EndPhysicsSteps();

    ForEachBehaviour(Behaviour::Frame, [](Behaviour& b) { b.OnFrame(); });
    scheduler_.ResumeDue();
    ForEachSystem([&](EngineSystem& s) { s.OnAfterRoutines(); });
    ForEachBehaviour(Behaviour::LateFrame, [](Behaviour& b) { b.OnLateFrame(); });
    ForEachSystem([&](EngineSystem& s) { s.OnAfterLateFrame(); });
    ForEachBehaviour(Behaviour::DrawUi, [](Behaviour& b) { b.OnDrawUi(); });

    DestroyMarked();
    scenes_->PerformRequestedLoad();
    ForEachSystem([&](EngineSystem& s) { s.OnEndOfFrame(); });
    CompactPhases();
}

void Engine::RunStarts() {
    // The lists trade places and keep their room, so a frame of new objects allocates none.
    std::vector<Ref<Component>>& batch = startBatch_;
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            RefreshPhases(*c);
            c->OnBegin();
        }
    }
    batch.clear();
}

// ---- creation ----

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    if (!CheckChange(parent, "CreateObject") && parent && &parent->engine() != this) parent = nullptr;
    // Its removal has passed the parent's children already: the child would never hear OnRemove.
    SC_DEBUG_CHECK(!parent || !parent->destroying_,
                   "CreateObject(\"" + name + "\") under \"" + parent->name_ + "\", which is being destroyed");
    MakeCurrent();
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    TreeChanged(object);
    if (parent) {
        object.parent_ = parent;
        object.transform_.ParentChanged();
        object.live_ = parent->live_;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return object;
}

SceneObject& Engine::Spawn(const ObjectTemplate& tmpl, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
    if (!CheckChange(parent, "Spawn") && parent && &parent->engine() != this) parent = nullptr;
    ConstructionScope scope(*this);
    SceneObject& object = tmpl.Build(*this, parent);
    object.transform().SetPositionAndRotation(position, rotation);
    return object;
}

SceneObject* Engine::Spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
    std::string error;
    std::shared_ptr<const ObjectTemplate> tmpl = templates_.Find(templateName, error);
    if (!tmpl) {
        log_.Error("cannot instantiate \"" + templateName + "\": " + error);
        return nullptr;
    }
    return &Spawn(*tmpl, position, rotation, parent);
}

void Engine::OnComponentAttached(Component& component) {
    if (Behaviour* b = component.AsBehaviour()) {
        for (std::size_t phase = 0; phase < phases_.size(); ++phase) {
            b->phaseIndex_[phase] = phases_[phase].Add(b, b->live_ && b->started_);
        }
    }
    if (constructionDepth_ > 0) {
        pendingSync_.emplace_back(component);
    } else {
        Build(component);
        Sync(component);
    }
}

void Engine::Build(Component& c) {
    if (c.built_ || c.destroying_) return;
    c.built_ = true;
    c.OnBuilt();
}

void Engine::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    // The outermost end trades lists with the engine's and so keeps their room; one from a
    // hook it calls (a spawn in OnCreate) has lists of its own.
    std::vector<Ref<SceneObject>> ownHierarchy;
    std::vector<Ref<Component>> ownComponents;
    const bool outermost = !endingConstruction_;
    endingConstruction_ = true;
    std::vector<Ref<SceneObject>>& hierarchy = outermost ? builtHierarchy_ : ownHierarchy;
    std::vector<Ref<Component>>& components = outermost ? builtComponents_ : ownComponents;
    while (!pendingHierarchy_.empty() || !pendingSync_.empty()) {
        hierarchy.clear();
        hierarchy.swap(pendingHierarchy_);
        components.clear();
        components.swap(pendingSync_);
        // The whole tree is built before any of it wakes.
        for (const auto& ref : components) {
            if (Component* c = ref.get()) Build(*c);
        }
        for (const auto& ref : components) {
            if (Component* c = ref.get()) Sync(*c);
        }
        for (const auto& ref : hierarchy) {
            if (SceneObject* o = ref.get()) SyncTree(*o);
        }
    }
    hierarchy.clear();
    components.clear();
    if (outermost) endingConstruction_ = false;
}

// ---- lifecycle ----

void Engine::RefreshHierarchy(SceneObject& object) {
    // Flags first for the whole subtree, so callbacks see a consistent hierarchy.
    struct Update {
        static void Flags(SceneObject& o) {
            // Needs the parent's live_ to be current, hence the walk from the top down. A child
            // with active_ true under an inactive parent gets false but keeps active_, so it
            // returns with the parent.
            const bool parentActive = !o.parent_ || o.parent_->live_;
            o.live_ = parentActive && o.active_;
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

void Engine::SyncTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) Sync(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) SyncTree(*object.children_[i]);
}

void Engine::Sync(Component& c) {
    const SceneObject& o = *c.object_;
    if (o.live_ && !c.awoken_ && !c.destroying_) {
        c.awoken_ = true;
        c.OnCreate();
    }
    const bool want = !c.destroying_ && c.awoken_ && c.enabled_ && c.object_->live_;
    if (want && !c.live_) {
        c.live_ = true;
        RefreshPhases(c);
        c.OnActivate();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(c);
        }
    } else if (!want && c.live_) {
        c.live_ = false;
        RefreshPhases(c);
        c.OnDeactivate();
        scheduler_.StopOwnedBy(&c);
    }
}

// ---- destruction ----

void Engine::Destroy(SceneObject& object, float delay) {
    if (!CheckChange(&object, "Destroy")) return;
    if (delay > 0) {
        Ref<SceneObject> ref(object);
        scheduler_.CallAfter(
            delay,
            [this, ref] {
                if (ref) markedObjects_.push_back(ref);
            },
            nullptr);
        return;
    }
    markedObjects_.emplace_back(object);
}

void Engine::Destroy(Component& component, float delay) {
    if (!CheckChange(component.object_, "Destroy")) return;
    if (delay > 0) {
        Ref<Component> ref(component);
        scheduler_.CallAfter(
            delay,
            [this, ref] {
                if (ref) markedComponents_.push_back(ref);
            },
            nullptr);
        return;
    }
    markedComponents_.emplace_back(component);
}

void Engine::DestroyAtOnce(SceneObject& object) {
    if (!CheckChange(&object, "DestroyAtOnce")) return;
    MakeCurrent();
    if (RemovalUnderWay(object)) {
        // Freeing it now would free the object whose OnRemove is running under this call.
        SC_DEBUG_CHECK(!RemovalUnderWay(object), "DestroyAtOnce(\"" + object.path() +
                                                     "\") during the removal of that object or of one inside it; use Destroy");
        if (!object.destroying_) markedObjects_.emplace_back(object);
        return;
    }
    DestroyNow(object);
}

// Whether `object` or one inside it is being removed: its own OnDeactivate and OnRemove
// calls may be running.
bool Engine::RemovalUnderWay(const SceneObject& object) const {
    if (object.destroying_) return true;
    for (const SceneObject* going : removing_) {
        for (const SceneObject* o = going; o; o = o->parent_) {
            if (o == &object) return true;
        }
    }
    return false;
}

void Engine::DestroyMarked() {
    // OnRemove may mark more; they go in the same frame.
    int round = 0;
    for (; round < kDestroyRounds && (!markedObjects_.empty() || !markedComponents_.empty()); ++round) {
        // The lists trade places with the marked ones and keep their room.
        doomedComponents_.swap(markedComponents_);
        for (const auto& ref : doomedComponents_) {
            if (Component* c = ref.get()) DestroyNow(*c);
        }
        doomedComponents_.clear();
        doomedObjects_.swap(markedObjects_);
        for (const auto& ref : doomedObjects_) {
            if (SceneObject* o = ref.get()) DestroyNow(*o);
        }
        doomedObjects_.clear();
    }
    if (round == kDestroyRounds && (!markedObjects_.empty() || !markedComponents_.empty())) {
        // Each round's removals marked more: something marks another whenever one goes.
        const std::string problem = "still marked for removal after " + std::to_string(kDestroyRounds) +
                                    " rounds, waiting for the next frame: objects " + std::to_string(markedObjects_.size()) +
                                    ", components " + std::to_string(markedComponents_.size()) +
                                    " (does an OnRemove destroy another each time?)";
        log_.Error(problem);
        SC_DEBUG_CHECK(markedObjects_.empty() && markedComponents_.empty(), problem);
    }
}

void Engine::MarkDestroying(SceneObject& object) {
    object.destroying_ = true;
    for (const auto& c : object.components_) c->destroying_ = true;
    for (const auto& child : object.children_) MarkDestroying(*child);
}

void Engine::CallOnDestroy(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        scheduler_.StopOwnedBy(&c);
        scheduler_.CancelCallsOwnedBy(&c);
        // A component that never had OnCreate gets no OnRemove, for example one whose object was
        // inactive from the start.
        if (c.awoken_) c.OnRemove();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallOnDestroy(*object.children_[i]);
}

// Must run before the component is freed: phases_ holds raw pointers, which the next pass would
// read.
void Engine::ForgetBehaviour(Component& component) {
    Behaviour* b = component.AsBehaviour();
    if (!b) return;
    for (std::size_t phase = 0; phase < phases_.size(); ++phase) LeavePhase(*b, phase);
}

void Engine::ReleaseObject(SceneObject& object) {
    for (const auto& c : object.components_) ForgetBehaviour(*c);
    for (const auto& child : object.children_) ReleaseObject(*child);
}

void Engine::DestroyNow(SceneObject& object) {
    if (object.destroying_) return;
    Ref<SceneObject> alive(object);
    MarkDestroying(object);
    removing_.push_back(&object);
    SyncTree(object);
    CallOnDestroy(object);
    removing_.pop_back();
    if (!alive) return;
    ReleaseObject(object);
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    // Objects mostly go first or last (a scene unloading, the engine shutting down from the
    // back): looking from the back as well keeps those constant time.
    auto it = !siblings.empty() && siblings.back().get() == &object
                  ? siblings.end() - 1
                  : std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        TreeChanged(object);
        std::unique_ptr<SceneObject> owned = std::move(*it);
        siblings.erase(it);
        owned.reset();  // handles to it and its components now test false
    }
}

void Engine::DestroyNow(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    removing_.push_back(component.object_);
    Sync(component);
    scheduler_.StopOwnedBy(&component);
    scheduler_.CancelCallsOwnedBy(&component);
    if (component.awoken_) component.OnRemove();
    removing_.pop_back();
    ForgetBehaviour(component);
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    if (!CheckChange(&object, "KeepAcrossScenes")) return;
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root != &object) log_.Warning("KeepAcrossScenes applies to root objects: keeping \"" + root->name_ + "\"");
    root->persistent_ = true;
}

void Engine::DestroySceneObjects() {
    SortSystems();
    ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloading(); });
    // Collected first, since DestroyNow erases from roots_ and callbacks can remove further roots.
    std::vector<Ref<SceneObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->persistent_) doomed.emplace_back(*root);
    }
    for (const auto& ref : doomed) {
        if (SceneObject* o = ref.get()) DestroyNow(*o);
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), [](const Ref<Component>& r) { return !r; }),
                         pendingStarts_.end());
}

void Engine::NotifySceneLoaded() {
    // Systems created while the scene was loading may still sit at the end of the list; sorting
    // gives them their place for this hook.
    SortSystems();
    ForEachSystem([&](EngineSystem& s) { s.OnSceneLoaded(); });
}

// ---- queries ----

namespace {
void CollectTagged(const SceneObject& o, std::string_view tag, std::vector<SceneObject*>& found) {
    if (o.HasTag(tag)) found.push_back(const_cast<SceneObject*>(&o));
    for (const auto& child : o.children()) CollectTagged(*child, tag, found);
}
}  // namespace

void Engine::TagChanged(std::string_view tag) {
    for (TaggedObjects& t : tagged_) {
        if (t.tag == tag) t.stale = true;
    }
}

void Engine::TreeChanged(const SceneObject& subtree) {
    if (tagged_.empty()) return;
    TagChanged(subtree.tag());
    for (const auto& child : subtree.children()) TreeChanged(*child);
}

const std::vector<SceneObject*>& Engine::Tagged(std::string_view tag) const {
    auto it = std::find_if(tagged_.begin(), tagged_.end(), [&](const TaggedObjects& t) { return t.tag == tag; });
    if (it == tagged_.end()) {
        tagged_.push_back({std::string(tag), true, {}});
        it = tagged_.end() - 1;
    }
    if (it->stale) {
        it->stale = false;
        it->objects.clear();
        for (const auto& root : roots_) CollectTagged(*root, tag, it->objects);
    }
    return it->objects;
}

// An object is live only when its parents are, so filtering the list gives what a walk of
// the active tree would find, in the same order.
SceneObject* Engine::FindByTag(std::string_view tag) const {
    for (SceneObject* o : Tagged(tag)) {
        if (o->live()) return o;
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    FindAllByTag(tag, found);
    return found;
}

void Engine::FindAllByTag(std::string_view tag, std::vector<SceneObject*>& found) const {
    found.clear();
    for (SceneObject* o : Tagged(tag)) {
        if (o->live()) found.push_back(o);
    }
}

SceneObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
    // For "Canvas/Panel/Button" slash is 6, first is "Canvas", and "Panel/Button" is looked up
    // below that root. Roots may share a name: if one lacks the rest, the next is tried.
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if ((!includeInactive && !root->live()) || root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        SceneObject* found = root->FindByPath(path.substr(slash + 1));
        if (found && (includeInactive || found->live())) return found;
    }
    return nullptr;
}

}  // namespace engine
