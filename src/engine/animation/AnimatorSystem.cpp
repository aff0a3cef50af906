/*
 * Steps every listed animator by the same frame delta. Each animator remembers its own slot in the
 * list, so removal needs no search.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace engine {

void AnimatorSystem::OnAfterRoutines() {
    const float delta = engine_.time().delta();
    // Advancing moves transforms only and calls no game code, so the list holds still.
    for (Animator* animator : animators_) animator->Advance(delta);
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.listIndex_ != SIZE_MAX) return;
    animator.listIndex_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const std::size_t index = animator.listIndex_;
    if (index == SIZE_MAX || index >= animators_.size() || animators_[index] != &animator) return;
    animators_[index] = animators_.back();
    animators_[index]->listIndex_ = index;
    animators_.pop_back();
    // Cleared last: when this animator is itself the final entry, the swap above has just written
    // its old index back.
    animator.listIndex_ = SIZE_MAX;
}

}  // namespace engine
