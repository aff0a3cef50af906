/*
 * Clears the id before calling the source, so a nested or repeated End returns at once.
 */
#include "engine/core/Subscription.h"

namespace engine {

void Subscription::End() {
    if (id_ == 0) return;
    const std::uint64_t id = id_;
    id_ = 0;
    if (std::shared_ptr<Source> source = source_.lock()) source->End(id);
    source_.reset();
}

}  // namespace engine
