/*
 * Flies a camera object through the children of Waypoints while the player's camera is off.
 * OnActivate resets the run and takes the view; OnFrame counts off the points reached, flies
 * toward the next and calls Finish at the last one or when the time is up. StopCutScene then waits
 * a second, gives the view back and switches the object off. OnDeactivate gives the view back as
 * well, which does nothing if that has already happened.
 */
#include "game/level/CutSceneManager.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/ComponentRegistration.h"
#include "game/level/GameManager.h"
#include "kit/camera/ThirdPersonCamera.h"

namespace game {

namespace {

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    // A quaternion and its negative stand for the same rotation, so flipping the sign changes the
    // path but not the goal.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

// Each run starts from the first point, so a path enabled again flies again.
void CutSceneManager::OnActivate() {
    pointer = 0;
    distance = 0;
    finishing_ = false;
    flightSeconds_ = 0;
    refused_ = PointCount() == 0;
    if (refused_) {
        log().Warning(object().path() + ": cut-scene path has no points; the view stays with the player");
        return;
    }
    TakeView();
}

void CutSceneManager::OnDeactivate() {
    // However the flight ends, the player gets the view back.
    GiveViewBack();
}

void CutSceneManager::OnFrame() {
    if (refused_) {
        object().Activate(false);
        return;
    }
    const int count = PointCount();
    if (pointer < count) {
        const engine::SceneObject& point = Waypoints->child(static_cast<std::size_t>(pointer));
        distance = glm::distance(transform().position(), point.transform().position());
        if (distance <= kReachDistance) {
            ++pointer;
            if (pointer == count) Finish();
        }
    }
    // After the last point the camera holds still while StopCutScene waits.
    if (pointer >= count || finishing_) return;
    flightSeconds_ += time().realDelta();
    if (flightSeconds_ > maxFlightSeconds) {
        log().Warning(object().path() + ": cut-scene did not reach point " + std::to_string(pointer) + " in time; ending it");
        Finish();
        return;
    }
    FlyTowards(Waypoints->child(static_cast<std::size_t>(pointer)));
}

// The move ignores the time scale; the turn follows it, so a frozen game stops turning.
void CutSceneManager::FlyTowards(const engine::SceneObject& point) {
    engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * Speed);
    // At the default Speed and full time scale this is 1 * 0.5 * 5 = 2.5, clamped to 1, so the
    // camera takes the point's rotation at once; at a scale of 0.3 it turns 0.75 of the way each
    // frame.
    const float factor = std::clamp(time().scale() * Speed * kTurnRate, 0.0f, 1.0f);
    t.SetRotation(Nlerp(t.rotation(), point.transform().rotation(), factor));
}

int CutSceneManager::PointCount() const { return Waypoints ? static_cast<int>(Waypoints->childCount()) : 0; }

void CutSceneManager::Finish() {
    if (finishing_) return;
    finishing_ = true;
    StartRoutine(StopCutScene());
}

engine::Routine CutSceneManager::StopCutScene() {
    co_await engine::WaitSeconds(1.0f);
    log().Debug(object().path() + ": cut-scene finished");
    GiveViewBack();
    object().Activate(false);
}

void CutSceneManager::TakeView() {
    GameManager* level = GameManager::instance.get();
    if (!level || !level->PlayerCamera) {
        log().Warning(object().path() + ": no player camera to switch off for the cut-scene");
        return;
    }
    playerCamera_ = &level->PlayerCamera->object();
    playerCamera_->Activate(false);
}

void CutSceneManager::GiveViewBack() {
    if (!playerCamera_) return;
    engine::Ref<engine::SceneObject> camera = playerCamera_;
    // Emptied before the camera is switched on, with a local copy kept, so that a repeated call
    // finds nothing to give back.
    playerCamera_.Reset();
    camera->Activate(true);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::CutSceneManager, "CutSceneManager") {
    SC_FIELD(Waypoints);
    SC_FIELD(Speed);
    SC_FIELD(maxFlightSeconds);
}
