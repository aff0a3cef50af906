#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace game {

// The scene's safe-area component: the part of the screen that notches, rounded corners
// and home bars leave free, in screen pixels. In the editor, with BannerBgManager::Sim set,
// it stands for that device instead of the screen.
class SafeArea : public engine::Component {
public:
    engine::Rect GetSafeArea() const;
};

}  // namespace game
