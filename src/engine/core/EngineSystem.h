#pragma once

namespace engine {

// A part of the engine with its own place in the frame: physics, navigation, animation,
// audio, UI input. Systems are created on first use through Engine::System<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void OnPhysicsStep(float /*fixedDelta*/) {}  // after OnPhysicsStep, once per fixed step
    virtual void OnAfterRoutines() {}                  // after Update and routines, before OnLateFrame
    virtual void OnAfterLateFrame() {}                // after OnLateFrame, before OnDrawUi
    virtual void OnEndOfFrame() {}                     // after destruction and scene changes
    virtual void OnSceneUnloading() {}                 // before the scene's objects go
    virtual void OnSceneLoaded() {}                    // after the new scene's objects are awake
};

}  // namespace engine
