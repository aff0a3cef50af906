/*
 * Plays out an ad network's answers on timers: a request's outcome is decided when it begins, from
 * the settings, reachability and seeded draws, and reaches the listener later through the
 * context's After. The state sits in Shared, which the timed start and load answers hold weakly,
 * so they do nothing once the network is gone. A show needs a finished start and a ready
 * placement, and uses that readiness up; loads asked for before the start has finished queue until
 * it has. Listeners are looked up at the moment of the answer, since they may have gone meanwhile.
 */
#include "services/second/local/LocalSecondAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "services/core/JournalKinds.h"
#include "services/core/AdScreenPresentation.h"

namespace services {

// The banner takes shared_ in its constructor, so shared_ has to stay declared before banner_ in
// the class.
LocalSecondAdNetwork::LocalSecondAdNetwork(LocalServiceContext context, SecondNetworkSettings settings, std::uint64_t seed)
    : shared_(std::make_shared<Shared>(std::move(context), settings, seed)), banner_(shared_) {}

// Looks up with find, so asking about an unknown placement adds no entry. A placement still
// loading counts as not ready.
bool LocalSecondAdNetwork::isReady(const std::string& placementId) const {
    const auto it = shared_->placements.find(placementId);
    return it != shared_->placements.end() && it->second.state == Shared::LoadState::Ready;
}

// ---- initialisation ----

std::optional<std::pair<StartError, std::string>> LocalSecondAdNetwork::DecideStart(const std::string& gameId) {
    if (!shared_->settings.supported) {
        return std::pair{StartError::Internal, std::string("The network is not supported on this platform.")};
    }
    if (gameId.empty()) return std::pair{StartError::BadArgument, std::string("No game id.")};
    if (!shared_->context.reachability->IsReachable()) {
        return std::pair{StartError::Internal, std::string("The internet is not reachable.")};
    }
    // The draw comes last, so a start refused for an earlier reason takes nothing from the seeded
    // sequence.
    if (shared_->InjectedFailure(shared_->settings.failureRates.init)) {
        return std::pair{StartError::Internal, std::string("Initialisation failed (second.failureRates.init).")};
    }
    return std::nullopt;
}

void LocalSecondAdNetwork::Start(const std::string& gameId, bool testMode, ListenerRef<SecondStartListener> listener) {
    switch (shared_->init) {
        // A network already started answers through After too, not directly from this call. The
        // new gameId and testMode are ignored here, and also while a start is under way.
        case Shared::Init::Ready:
            shared_->context.After(0, [listener] {
                if (auto* l = listener.get()) l->Started();
            });
            return;
        case Shared::Init::Starting:
            shared_->initListeners.push_back(listener);
            return;
        case Shared::Init::NotStarted:
        case Shared::Init::Failed:  // a failed start may be tried again
            break;
    }
    shared_->init = Shared::Init::Starting;
    shared_->testMode = testMode;
    shared_->initListeners.push_back(listener);
    // The outcome is fixed now and told after initSeconds, so losing the connection during the
    // wait does not change it.
    shared_->context.After(shared_->settings.initSeconds, [weak = std::weak_ptr(shared_), failure = DecideStart(gameId)] {
        if (auto shared = weak.lock()) FinishStart(shared, failure);
    });
}

void LocalSecondAdNetwork::FinishStart(const std::shared_ptr<Shared>& shared,
                                       std::optional<std::pair<StartError, std::string>> failure) {
    // The state changes before anyone is told, so a listener that calls Load or Show from Started
    // finds the network ready.
    shared->init = failure ? Shared::Init::Failed : Shared::Init::Ready;
    // Taking the list out first lets a listener call Start again from StartFailed: it joins a new
    // list, not the one being walked.
    const auto listeners = std::exchange(shared->initListeners, {});
    for (const auto& listener : listeners) {
        auto* l = listener.get();
        if (!l) continue;
        if (failure) {
            l->StartFailed(failure->first, failure->second);
        } else {
            l->Started();
        }
    }
    const auto waiting = std::exchange(shared->loadsBeforeInit, {});
    for (const auto& load : waiting) {
        if (failure) {
            FailLoad(shared, load.placementId, load.listener, PlacementLoadError::NotStarted,
                     "The network failed to initialise: " + failure->second);
        } else {
            // The load's outcome is decided and its loadSeconds begin here, not when it was asked
            // for.
            StartLoad(shared, load.placementId, load.listener);
        }
    }
}

// ---- loading ----

void LocalSecondAdNetwork::Load(const std::string& placementId, ListenerRef<SecondLoadListener> listener) {
    // Reported before the checks, so refused, queued and joining requests are journalled as well.
    shared_->context.Report(journal::kAdRequested, [&](engine::JournalEntry& e) {
        e.Add("network", "second").Add("format", ToString(AdKind::Video)).Add("unit", placementId);
    });
    if (placementId.empty()) {
        FailLoad(shared_, placementId, listener, PlacementLoadError::BadArgument, "The placement is empty.");
        return;
    }
    switch (shared_->init) {
        case Shared::Init::Ready:
            StartLoad(shared_, placementId, listener);
            return;
        case Shared::Init::Failed:
            FailLoad(shared_, placementId, listener, PlacementLoadError::NotStarted, "The network failed to initialise.");
            return;
        case Shared::Init::NotStarted:
        case Shared::Init::Starting:
            // Repeats are kept: after a successful start, two early loads of one placement become
            // a single load that the second joins, and both listeners are told.
            shared_->loadsBeforeInit.push_back({placementId, listener});
            return;
    }
}

void LocalSecondAdNetwork::StartLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                                     ListenerRef<SecondLoadListener> listener) {
    Shared::Placement& placement = shared->placements[placementId];
    // An unused ad is kept: asking again confirms it without another loadSeconds or a new
    // decision.
    if (placement.state == Shared::LoadState::Ready) {
        shared->context.After(0, [listener, placementId] {
            if (auto* l = listener.get()) l->PlacementLoaded(placementId);
        });
        return;
    }
    // Added before the loading check, so the first caller and those who join later stand in one
    // list and share one outcome.
    placement.waiting.push_back(listener);
    if (placement.state == Shared::LoadState::Loading) return;  // joins the load in flight
    placement.state = Shared::LoadState::Loading;
    shared->context.After(shared->settings.loadSeconds,
                          [weak = std::weak_ptr(shared), placementId, error = shared->DecideLoad(placementId, AdKind::Video)] {
                              if (auto s = weak.lock()) FinishLoad(s, placementId, error);
                          });
}

void LocalSecondAdNetwork::FinishLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                                      std::optional<std::pair<PlacementLoadError, std::string>> error) {
    Shared::Placement& placement = shared->placements[placementId];
    // A failed load goes back to idle, so the placement can be asked for again. The state is set
    // before the listeners run, which lets one call Show from PlacementLoaded or Load from
    // PlacementLoadFailed.
    placement.state = error ? Shared::LoadState::Idle : Shared::LoadState::Ready;
    // A retry made by a listener lands in the emptied list and waits for the next load's answer.
    const auto listeners = std::exchange(placement.waiting, {});
    for (const auto& listener : listeners) {
        auto* l = listener.get();
        if (!l) continue;
        if (error) {
            l->PlacementLoadFailed(placementId, error->first, error->second);
        } else {
            l->PlacementLoaded(placementId);
        }
    }
}

void LocalSecondAdNetwork::FailLoad(const std::shared_ptr<Shared>& shared, const std::string& placementId,
                                    ListenerRef<SecondLoadListener> listener, PlacementLoadError error, std::string message) {
    shared->context.After(0, [listener, placementId, error, message = std::move(message)] {
        if (auto* l = listener.get()) l->PlacementLoadFailed(placementId, error, message);
    });
}

// ---- showing ----

void LocalSecondAdNetwork::Show(const std::string& placementId, ListenerRef<SecondShowListener> listener) {
    // The refusals down to the full-screen check leave the placement as it was, so an ad that is
    // ready stays ready for a later try.
    if (placementId.empty()) {
        FailShow(placementId, listener, PlacementShowError::BadArgument, "The placement is empty.");
        return;
    }
    if (!started()) {
        FailShow(placementId, listener, PlacementShowError::NotStarted, "The network is not initialised.");
        return;
    }
    if (!isReady(placementId)) {
        FailShow(placementId, listener, PlacementShowError::NotReady, fmt::format("Placement '{}' is not ready.", placementId));
        return;
    }
    AdScreen& screen = *shared_->context.screen;
    if (screen.IsFullScreenShowing()) {
        FailShow(placementId, listener, PlacementShowError::AlreadyShowing, "Another full-screen ad is on screen.");
        return;
    }
    // One view per load: the placement must load again before it can show again.
    shared_->placements[placementId].state = Shared::LoadState::Idle;
    // Comes after the state is cleared, so an injected failure uses up the load: the next Show
    // gets NotReady unless a new load has succeeded.
    if (shared_->InjectedFailure(shared_->settings.failureRates.show.video)) {
        FailShow(placementId, listener, PlacementShowError::Internal, "Internal error (second.failureRates.show.video).");
        return;
    }
    const bool completes = shared_->random.Chance(shared_->settings.completionRate);

    AdScreenPresentation::Reactions reactions;
    reactions.started = [listener, placementId] {
        if (auto* l = listener.get()) l->ShowStarted(placementId);
    };
    reactions.clicked = [listener, placementId] {
        if (auto* l = listener.get()) l->ShowClicked(placementId);
    };
    AdScreenItem item;
    item.network = "second";
    item.format = AdKind::Video;
    item.unit = placementId;
    item.test = shared_->testMode;
    // Copies item, so this must stand after its fields are filled and before it is moved into
    // Present. The journal is captured by itself, with no hold on shared_.
    reactions.finished = [listener, placementId, completes, journal = shared_->context.journal, item](bool watchedToEnd) {
        // Both must be true to complete: a view drawn as incomplete ends Skipped even when watched
        // to the end, and so does a completing one closed early.
        const ShowResult state = watchedToEnd && completes ? ShowResult::Completed : ShowResult::Skipped;
        // Whether the view rewards is the game's choice of placement; every finished view counts.
        if (state == ShowResult::Completed && journal) {
            journal->Record(journal::kRewardedAdCompleted,
                            [&](engine::JournalEntry& e) { e.Add("network", item.network).Add("unit", item.unit); });
        }
        // The close is reported before the listener hears of it, so entries caused by the
        // listener's reaction come after it.
        AdScreenPresentation::ReportClosed(journal, item, state == ShowResult::Completed ? "completed" : "skipped");
        if (auto* l = listener.get()) l->ShowEnded(placementId, state);
    };
    AdScreenPresentation::Present(shared_->context, std::move(item), shared_->settings.showSeconds, std::move(reactions));
}

void LocalSecondAdNetwork::FailShow(const std::string& placementId, ListenerRef<SecondShowListener> listener,
                                    PlacementShowError error, std::string message) {
    // The entry reads message by reference, so it has to be built before the message is moved into
    // the timed answer.
    shared_->context.Report(journal::kAdShowFailed, [&](engine::JournalEntry& e) {
        e.Add("network", "second").Add("format", ToString(AdKind::Video)).Add("unit", placementId).Add("reason", message);
    });
    shared_->context.After(0, [listener, placementId, error, message = std::move(message)] {
        if (auto* l = listener.get()) l->ShowFailed(placementId, error, message);
    });
}

}  // namespace services
