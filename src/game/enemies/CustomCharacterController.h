#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class NavAgent;
}

namespace game {

// Walks a character from cover point to cover point: to the first when it starts, on to
// the next (in a cycle) at each ChangeCover, holding still once it is there. Whatever the
// scene binds to ChangeCover moves it on.
class CustomCharacterController : public engine::Behaviour {
public:
    static constexpr float kArrived = 0.1f;

    engine::Ref<engine::NavAgent> ThisAgent;
    engine::Ref<engine::SceneObject> CoverPoints;

    void ChangeCover();

    std::int32_t nextCover() const { return coverIndex; }

protected:
    void OnBegin() override;
    void OnFrame() override;

private:
    std::int32_t coverIndex = 0;
    bool hasCover = false;
};

}  // namespace game
