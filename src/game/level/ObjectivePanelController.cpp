#include "game/level/ObjectivePanelController.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"

namespace game {

namespace {

// Bytes in the UTF-8 sequence that starts with `lead`; a stray byte stands alone.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void ObjectivePanelController::OnActivate() { instance = this; }

std::vector<std::string> ObjectivePanelController::Characters(const std::string& message) {
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(message[i]));
        // A sequence cut short or malformed is typed byte by byte rather than swallowed.
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= message.size() || !IsContinuation(static_cast<unsigned char>(message[i + k]))) {
                length = 1;
                break;
            }
        }
        characters.push_back(message.substr(i, length));
        i += length;
    }
    return characters;
}

void ObjectivePanelController::ShowObjectivePanel(const std::string& Message) {
    if (ObjectivePanel) ObjectivePanel->Activate(true);
    if (typing_) StopRoutine(typingRoutine_);
    typingRoutine_ = StartRoutine(TypeMessage(Message));
}

engine::Routine ObjectivePanelController::TypeMessage(std::string message) {
    typing_ = true;
    if (ObjText) ObjText->text.clear();
    // One character per rendered frame, whatever the time scale.
    for (const std::string& character : Characters(message)) {
        if (ObjText) ObjText->text += character;
        co_await engine::NextFrame();
    }
    typing_ = false;
    if (OkBtn) OkBtn->Activate(true);
    time().SetScale(0);  // the game waits while the player reads
}

void ObjectivePanelController::OK() {
    // OK ends the reading; a typing still under way must not freeze the game afterwards.
    if (typing_) {
        StopRoutine(typingRoutine_);
        typing_ = false;
    }
    time().SetScale(1);
    if (thisSource && inPositionClip && PlayerProfile(settings()).SoundOn()) thisSource->PlayOnce(inPositionClip);
    GameManager::isAim(engine()) = true;
    if (OkBtn) OkBtn->Activate(false);
    if (ObjectivePanel) ObjectivePanel->Activate(false);
}

}  // namespace game

SC_REGISTER_COMPONENT(game::ObjectivePanelController, "ObjectivePanelController") {
    SC_FIELD(ObjectivePanel);
    SC_FIELD(OkBtn);
    SC_FIELD(ObjText);
    SC_FIELD(inPositionClip);
    SC_FIELD(thisSource);
    SC_METHOD(ShowObjectivePanel);
    SC_METHOD(OK);
}
