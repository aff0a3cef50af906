/*
 * Posts each state change to the frame loop through a weak pointer, so a queued change cannot
 * prolong the notifier's life.
 */
#include "services/primary/AppStateNotifier.h"

namespace services {

void AppStateNotifier::Notify(AppState state) {
    mainThread_.Post([weak = weak_from_this(), state] {
        if (auto self = weak.lock()) self->OnAppStateChanged.Emit(state);
    });
}

}  // namespace services
