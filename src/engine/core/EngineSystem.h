#pragma once

namespace engine {

// Where a system runs within each of the frame's system hooks: lower first, and systems
// of one slot in the order they were created. Physics comes before navigation, so that a
// loaded scene's colliders are in the world when the navigation mesh is built from them;
// navigation before animation, so animators see where the crowd moved its agents; UI
// input and immediate drawing after the late frame; the services last, once the frame's
// game code has run.
enum class SystemOrder : int {
    Platform = 0,      // screen, platform, rendering and audio state: no frame hooks
    Physics = 100,     // steps the world; first to see a scene load or unload
    Navigation = 200,  // builds the mesh from the physics colliders; moves the crowd
    Animation = 300,   // advances animators after routines and the crowd
    UiInput = 400,     // resolves the frame's taps after the late frame
    Drawing = 500,     // clears the immediate-mode list before the UI is drawn
    Kit = 600,         // the character kit's hooks and sets
    Services = 700,    // ad networks, remote configuration, analytics
    Default = 1000,
};

// A part of the engine with its own place in the frame: physics, navigation, animation,
// audio, UI input. Systems are created on first use through Engine::System<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual SystemOrder order() const { return SystemOrder::Default; }

    virtual void OnPhysicsStep(float /*fixedDelta*/) {}  // after the behaviours' OnPhysicsStep, once per fixed step
    virtual void OnAfterRoutines() {}                    // after OnFrame and routines, before OnLateFrame
    virtual void OnAfterLateFrame() {}                   // after OnLateFrame, before OnDrawUi
    virtual void OnEndOfFrame() {}                       // after destruction and scene changes
    virtual void OnSceneUnloading() {}                   // before the scene's objects go
    virtual void OnSceneLoaded() {}                      // after the new scene's objects are awake
};

}  // namespace engine
