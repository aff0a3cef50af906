#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerEngineRef.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

// Types the level's objective one character per frame, then holds the game still until
// the player presses OK.
class ObjectivePanelController : public engine::Behaviour {
public:
    static constexpr engine::PerEngineRef<ObjectivePanelController> instance{};

    engine::Ref<engine::SceneObject> ObjectivePanel;
    engine::Ref<engine::SceneObject> OkBtn;
    engine::Ref<engine::Text> ObjText;
    engine::AudioClip inPositionClip;
    engine::Ref<engine::AudioSource> thisSource;

    void ShowObjectivePanel(const std::string& Message);
    void OK();

    bool typing() const { return typing_; }

    // The message cut into the characters the panel types one by one: whole UTF-8
    // sequences, so a letter outside ASCII never shows half-written.
    static std::vector<std::string> Characters(const std::string& message);

protected:
    void OnActivate() override;

private:
    engine::Routine TypeMessage(std::string message);

    engine::RoutineId typingRoutine_;
    bool typing_ = false;
};

}  // namespace game
