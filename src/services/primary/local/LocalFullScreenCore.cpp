#include "services/primary/local/LocalFullScreenCore.h"

#include <utility>

#include "engine/core/Ref.h"

namespace services {

// Lives until the ad closes, even if its handle goes first: the ad stays on screen.
struct LocalFullScreenCore::Presentation {
    std::shared_ptr<LocalPrimaryShared> shared;
    engine::Ref<FullScreenAd> ad;
    std::function<void(const Reward&)> onReward;
    bool completes = false;
    int screenItem = 0;
    bool finished = false;

    FullScreenAd* listening() const {
        FullScreenAd* a = ad.get();
        return a && !a->destroyed() ? a : nullptr;
    }
};

LocalFullScreenCore::LocalFullScreenCore(std::shared_ptr<LocalPrimaryShared> shared, FullScreenAd& owner,
                                         AdKind format, std::string id, double showSeconds)
    : shared_(std::move(shared)),
      owner_(owner),
      format_(format),
      id_(std::move(id)),
      showSeconds_(showSeconds) {}

void LocalFullScreenCore::Present(std::function<void(const Reward&)> onReward) {
    if (owner_.destroyed()) return;  // a destroyed ad has no one left to tell
    if (shown_) {
        PostFailure(FailureReason::AlreadyUsed, "The ad has already been shown.");
        return;
    }
    AdScreen& screen = *shared_->context.screen;
    if (screen.IsFullScreenShowing()) {
        PostFailure(FailureReason::AnotherShowing, "Another full-screen ad is on screen.");
        return;
    }
    shown_ = true;

    auto presentation = std::make_shared<Presentation>();
    presentation->shared = shared_;
    presentation->ad = engine::Ref<FullScreenAd>(&owner_);
    presentation->completes = onReward && shared_->Draw(shared_->settings.rewardedCompletionRate);
    presentation->onReward = std::move(onReward);

    AdScreenItem item;
    item.network = "primary";
    item.format = format_;
    item.unit = id_;
    item.fullScreen = true;
    item.shownAt = shared_->now();
    item.closesAt = item.shownAt + showSeconds_;
    const LocalServiceContext& host = shared_->context;
    const std::weak_ptr<ServiceScheduler> timer = shared_->context.scheduler;
    const std::weak_ptr<Presentation> weak = presentation;
    auto onClick = [timer, weak] {
        if (auto t = timer.lock()) {
            t->After(0, [weak] {
                auto p = weak.lock();
                if (p && !p->finished && p->listening()) p->listening()->Clicked.Emit();
            });
        }
    };
    // The player's close button: the view ends early, so nothing is granted.
    auto onClose = [timer, weak] {
        if (auto t = timer.lock()) {
            t->After(0, [weak] {
                if (auto p = weak.lock()) Finish(p, false);
            });
        }
    };
    presentation->screenItem = screen.Add(item, onClick, onClose);

    const Revenue value{shared_->settings.paidCurrencyCode, shared_->settings.paidValueMicros};
    host.After(0, [presentation, value] {
        if (presentation->finished) return;
        if (FullScreenAd* ad = presentation->listening()) ad->Shown.Emit();
        if (FullScreenAd* ad = presentation->listening()) ad->Impression.Emit();
        if (FullScreenAd* ad = presentation->listening()) ad->Paid.Emit(value);
    });
    host.After(showSeconds_, [presentation] { Finish(presentation, true); });
}

void LocalFullScreenCore::Finish(const std::shared_ptr<Presentation>& p, bool watchedToEnd) {
    if (p->finished) return;
    p->finished = true;
    p->shared->context.screen->Remove(p->screenItem);
    if (watchedToEnd && p->completes && p->onReward && p->listening()) {
        p->onReward(Reward{p->shared->settings.rewardType, p->shared->settings.rewardAmount});
    }
    // The reward's handler may have dropped the ad; ask again.
    if (FullScreenAd* ad = p->listening()) ad->Closed.Emit();
}

void LocalFullScreenCore::PostFailure(FailureReason code, std::string message) {
    shared_->context.After(0, [ad = engine::Ref<FullScreenAd>(&owner_), error = AdFailure{code, std::move(message)}] {
        if (ad && !ad->destroyed()) ad->ShowFailed.Emit(error);
    });
}

}  // namespace services
