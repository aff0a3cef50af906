/*
 * Reposts state changes to the frame loop; one that outlives its object is dropped.
 */
#include "services/primary/AppLifecycle.h"

namespace services {

void AppLifecycle::Notify(AppState state) {
    mainThread_.Post([weak = weak_from_this(), state] {
        if (auto self = weak.lock()) self->Changed.Emit(state);
    });
}

}  // namespace services
