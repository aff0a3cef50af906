#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineLocals.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/PhaseList.h"
#include "engine/core/Ref.h"
#include "engine/routines/Scheduler.h"
#include "engine/core/Scenes.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/util/Clock.h"
#include "engine/util/DebugCheck.h"
#include "engine/util/Log.h"
#include "engine/util/MainThreadQueue.h"
#include "engine/util/Random.h"

namespace engine {

class Behaviour;

class MediaCatalogs;

struct EngineOptions {
    std::unique_ptr<SettingsStore> settings;  // in memory when not given
    std::unique_ptr<Clock> clock;             // the system clock when not given
    std::uint64_t seed = 1;
    std::filesystem::path cacheFolder;  // for files the game can make again; empty keeps none
    // The clips, materials and controllers its scenes name; its own, empty, when not given.
    // Engines given the same catalogs share them (a checker building many scenes).
    std::shared_ptr<MediaCatalogs> media;
};

// Owns the scene graph and runs the frame. One Engine is one running game; tests make
// as many as they like. Nothing of a game lives outside its engine: what code reaches by
// name is in its locals (PerEngineRef). An engine lives on the thread that made it.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's current engine: of those alive here, the last one made, stepped, given
    // objects or a scene to load; null when there is none. Names such as
    // `GameManager::instance` read the current engine's locals.
    static Engine* Current();
    // Makes this the current engine of its thread (the engine's own entry points do).
    void MakeCurrent();
    EngineLocals& locals() { return locals_; }
    // Where its objects' handles find them.
    ObjectSlots& objectSlots() { return slots_; }

    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Scenes& scenes() { return *scenes_; }
    SettingsStore& settings() { return *settings_; }
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }
    Log& log() { return log_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    TemplateLibrary& templates() { return templates_; }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    // The clips, materials and animator controllers this engine's scenes name; shared with
    // the content library that checks its scene files (ContentLibrary).
    MediaCatalogs& media() { return *media_; }
    const std::shared_ptr<MediaCatalogs>& sharedMedia() const { return media_; }

    // One frame: callbacks, scene activation, Start, fixed steps, Update, routines,
    // OnLateFrame, UI, OnDrawUi, destruction and scene change.
    void Step(float unscaledDelta);

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a template at a place; null (with a log line) when the template is missing.
    SceneObject* Spawn(const std::string& templateName, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr);
    SceneObject& Spawn(const ObjectTemplate& tmpl, glm::vec3 position, glm::quat rotation, SceneObject* parent = nullptr);
    // Removes at the end of this frame, or after `delay` seconds of scaled time.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Removes at once, with OnDeactivate and OnRemove. Not for use inside the object's own
    // calls: asked from an OnRemove of the object, of one inside it or of one it sits in, it
    // is refused (a debug build's check fails) and the object goes at the end of the frame.
    void DestroyAtOnce(SceneObject& object);
    // Keeps a root object (and so its children) across scene loads.
    void KeepAcrossScenes(SceneObject& object);

    // Active objects only, in scene order. Each tag asked for keeps its list of objects until
    // one with that tag comes, goes, moves in the tree or is retagged, so asking every frame
    // costs a look at each tagged object.
    SceneObject* FindByTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
    // The same into `found` (emptied first), which a caller asking every frame keeps.
    void FindAllByTag(std::string_view tag, std::vector<SceneObject*>& found) const;
    // An active object by path from a root, "Canvas/Panel/Button"; with `includeInactive`,
    // one that is not active too (a closed panel to open later).
    SceneObject* FindByPath(std::string_view path, bool includeInactive = false) const;
    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* t = root->GetInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Inside a construction scope: a scene or a template being built.
    bool constructing() const { return constructionDepth_ > 0; }

    // While a scope is open, new objects and components wait; when the outermost scope
    // closes they all get OnCreate and OnActivate, as a loaded scene does.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine) : engine_(engine) {
            engine_.MakeCurrent();
            ++engine_.constructionDepth_;
        }
        ~ConstructionScope() { engine_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

    // Gets the system, creating it on first use; S is constructed from Engine&.
    template <typename S>
    S& System() {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S& s = *owned;
        const std::size_t id = SystemTypeNumber<S>();
        if (byType_.size() <= id) byType_.resize(id + 1, nullptr);
        byType_[id] = &s;
        systems_.push_back({id, std::move(owned)});
        ordered_.push_back(&s);
        orderStale_ = true;
        return s;
    }
    // Asked for by components every frame: a look-up by the type's number, not a search
    // comparing type names.
    template <typename S>
    S* FindSystem() const {
        const std::size_t id = SystemTypeNumber<S>();
        return id < byType_.size() ? static_cast<S*>(byType_[id]) : nullptr;
    }

    // Scene changes, for the Scenes.
    void DestroySceneObjects();
    void NotifySceneLoaded();

    // OnRemove may mark more objects for the end of the frame; after this many rounds of
    // removal in one frame the rest wait for the next, with an error in the log.
    static constexpr int kDestroyRounds = 64;

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    struct SystemEntry {
        std::size_t type;  // SystemTypeNumber
        std::unique_ptr<EngineSystem> system;
    };
    // A number per system type, the same for every engine, handed out on its first use.
    static std::size_t NextSystemTypeNumber();
    template <typename S>
    static std::size_t SystemTypeNumber() {
        static const std::size_t number = NextSystemTypeNumber();
        return number;
    }

    struct TaggedObjects {
        std::string tag;
        bool stale = true;                  // an object with the tag came, went, moved or was retagged
        std::vector<SceneObject*> objects;  // active or not, in scene order
    };

    // The subtree came, goes or moved in the tree: the lists of the tags in it are stale.
    // Only those: a bullet leaving a pool leaves the enemies' list as it was.
    void TreeChanged(const SceneObject& subtree);
    void TagChanged(std::string_view tag);
    const std::vector<SceneObject*>& Tagged(std::string_view tag) const;

    // Lifecycle.
    void OnComponentAttached(Component& component);
    void Build(Component& component);
    void RefreshHierarchy(SceneObject& object);
    void Sync(Component& component);
    void EndConstruction();
    void RunStarts();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void MarkDestroying(SceneObject& object);
    void SyncTree(SceneObject& object);
    void CallOnDestroy(SceneObject& object);
    void ForgetBehaviour(Component& component);
    void ReleaseObject(SceneObject& object);
    void DestroyMarked();
    template <typename Fn>
    void ForEachBehaviour(std::size_t phase, Fn&& fn);
    void LeavePhase(Behaviour& behaviour, std::size_t phase);
    void RefreshPhases(Component& component);
    void CompactPhases();
    void SortSystems();
    void LeaveThread();
    template <typename Fn>
    void ForEachSystem(Fn&& fn);
    bool RemovalUnderWay(const SceneObject& object) const;
    // Debug builds: what changes objects comes on the engine's thread and names objects of
    // this engine. False when a check failed, and the entry then leaves the change undone;
    // always true with NDEBUG, where nothing is checked.
    bool CheckChange([[maybe_unused]] const SceneObject* object, [[maybe_unused]] const char* entry) const {
#ifdef NDEBUG
        return true;
#else
        const bool onThread = std::this_thread::get_id() == thread_;
        const bool ours = !object || &object->engine() == this;
        SC_DEBUG_CHECK(onThread,
                       std::string(entry) + " off the engine's thread: objects change on the thread that made the engine");
        SC_DEBUG_CHECK(ours, std::string(entry) + " given \"" + object->name() + "\", an object of another engine");
        return onThread && ours;
#endif
    }

    ObjectSlots& slots_ = ObjectSlots::Take();
    // First, so that it outlives the objects whose removal may still clear a handle in it.
    EngineLocals locals_;
    Time time_;
    Log log_;
    Random random_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<SettingsStore> settings_;
    MainThreadQueue mainThread_;
    TemplateLibrary templates_;
    Scheduler scheduler_;
    std::filesystem::path cacheFolder_;
    std::shared_ptr<MediaCatalogs> media_;
    std::unique_ptr<Scenes> scenes_;
    std::vector<SystemEntry> systems_;   // in the order they were created
    std::vector<EngineSystem*> byType_;  // by SystemTypeNumber; null for types not made
    // The systems in their frame order (SystemOrder); one created mid-frame runs last
    // until the next frame sorts it in.
    std::vector<EngineSystem*> ordered_;
    bool orderStale_ = false;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Per phase of the frame (physics step, frame, late frame, UI drawing), the behaviours
    // that take part, in the order they were attached.
    std::array<PhaseList, 4> phases_;
    bool phasesHaveGaps_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> pendingSync_;  // attached inside a construction scope
    std::vector<Ref<SceneObject>> pendingHierarchy_;
    std::vector<Ref<SceneObject>> markedObjects_;
    std::vector<Ref<Component>> markedComponents_;
    // What the frame's passes work through, kept for their room (RunStarts, DestroyMarked,
    // EndConstruction).
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Component>> doomedComponents_;
    std::vector<Ref<SceneObject>> doomedObjects_;
    std::vector<Ref<SceneObject>> builtHierarchy_;
    std::vector<Ref<Component>> builtComponents_;
    bool endingConstruction_ = false;
    // The objects whose removal is under way, innermost last: their OnRemove calls run.
    std::vector<const SceneObject*> removing_;
    int constructionDepth_ = 0;
    bool shuttingDown_ = false;
    mutable std::vector<TaggedObjects> tagged_;
    std::thread::id thread_ = std::this_thread::get_id();
    // This thread's engines, the current one on top (Current).
    Engine* above_ = nullptr;
    Engine* below_ = nullptr;
};

}  // namespace engine
