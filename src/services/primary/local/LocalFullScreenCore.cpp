#include "services/primary/local/LocalFullScreenCore.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Ref.h"
#include "services/core/JournalKinds.h"
#include "services/core/AdScreenPresentation.h"

namespace services {

LocalFullScreenCore::LocalFullScreenCore(std::shared_ptr<LocalPrimaryShared> shared, FullScreenAd& owner, AdKind format,
                                         std::string id, double showSeconds)
    : shared_(std::move(shared)), owner_(owner), format_(format), id_(std::move(id)), showSeconds_(showSeconds) {}

void LocalFullScreenCore::Present(std::function<void(const Reward&)> onReward) {
    if (owner_.destroyed()) return;  // a destroyed ad has no one left to tell
    if (shown_) {
        PostFailure(FailureReason::AlreadyUsed, "The ad has already been shown.");
        return;
    }
    if (shared_->context.screen->IsFullScreenShowing()) {
        PostFailure(FailureReason::AnotherShowing, "Another full-screen ad is on screen.");
        return;
    }
    shown_ = true;
    if (shared_->InjectedFailure(shared_->settings.failureRates.show.Of(format_))) {
        // Like a broken ad: it never comes on screen and cannot be tried again.
        PostFailure(FailureReason::Internal,
                    fmt::format("Internal error (primary.failureRates.show.{}).", AdKindRates::Key(format_)));
        return;
    }

    // The reactions live until the ad closes, even if its handle goes first: the ad stays
    // on screen. They speak only while the handle lives and is not destroyed.
    const engine::Ref<FullScreenAd> ad(&owner_);
    auto listening = [ad]() -> FullScreenAd* { return ad && !ad->destroyed() ? ad.get() : nullptr; };
    const bool completes = onReward && shared_->random.Chance(shared_->settings.rewardedCompletionRate);
    const Revenue value{shared_->settings.paidCurrencyCode, shared_->settings.paidValueMicros};
    const Reward reward{shared_->settings.rewardType, shared_->settings.rewardAmount};

    AdScreenPresentation::Reactions reactions;
    reactions.started = [listening, value] {
        if (FullScreenAd* a = listening()) a->Shown.Emit();
        if (FullScreenAd* a = listening()) a->Impression.Emit();
        if (FullScreenAd* a = listening()) a->Paid.Emit(value);
    };
    reactions.clicked = [listening] {
        if (FullScreenAd* a = listening()) a->Clicked.Emit();
    };
    AdScreenItem item;
    item.network = "primary";
    item.format = format_;
    item.unit = id_;

    // Closed early by the player, nothing is granted.
    reactions.finished = [listening, completes, reward, onReward = std::move(onReward), journal = shared_->context.journal,
                          item](bool watchedToEnd) {
        const bool rewards = static_cast<bool>(onReward);
        const bool granted = watchedToEnd && completes && rewards && listening();
        if (granted && journal) {
            journal->Record(journal::kRewardedAdCompleted,
                            [&](engine::JournalEntry& e) { e.Add("network", item.network).Add("unit", item.unit); });
        }
        AdScreenPresentation::ReportClosed(journal, item, granted || (watchedToEnd && !rewards) ? "completed" : "skipped");
        if (granted) onReward(reward);
        // The reward's handler may have dropped the ad; ask again.
        if (FullScreenAd* a = listening()) a->Closed.Emit();
    };
    AdScreenPresentation::Present(shared_->context, std::move(item), showSeconds_, std::move(reactions));
}

void LocalFullScreenCore::PostFailure(FailureReason code, std::string message) {
    shared_->context.Report(journal::kAdShowFailed, [&](engine::JournalEntry& e) {
        e.Add("network", "primary").Add("format", ToString(format_)).Add("unit", id_).Add("reason", message);
    });
    shared_->context.After(0, [ad = engine::Ref<FullScreenAd>(&owner_), error = AdFailure{code, std::move(message)}] {
        if (ad && !ad->destroyed()) ad->ShowFailed.Emit(error);
    });
}

}  // namespace services
