/*
 * Ties an object's visibility to a C++ lifetime; an empty reference is ignored.
 */
#include "game/enemies/ShownWhile.h"

namespace game {

ShownWhile::ShownWhile(engine::Ref<engine::SceneObject> object) : object_(std::move(object)) {
    if (object_) object_->Activate(true);
}

ShownWhile::~ShownWhile() {
    if (object_) object_->Activate(false);
}

}  // namespace game
