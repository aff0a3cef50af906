/*
 * Plays the part of a network banner: LoadAd picks the outcome, FinishLoad applies it after the
 * delay, and RefreshScreen adds, updates or removes the screen item from the loaded, hidden and
 * destroyed flags. Clicks come back from that item and raise the opened and closed events.
 * Everything deferred checks that the view still exists and is not destroyed.
 */
#include "services/primary/local/LocalBannerView.h"

#include <utility>

#include "engine/core/Ref.h"

namespace services {

LocalBannerView::LocalBannerView(std::shared_ptr<LocalPrimaryShared> shared, std::string adUnitId, AdSize size,
                                 AdPosition position)
    : shared_(std::move(shared)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

LocalBannerView::~LocalBannerView() {
    if (screenItem_ != 0) shared_->context.screen->Remove(screenItem_);
}

void LocalBannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    // Numbering the loads lets a newer call supersede one still pending, whose answer FinishLoad
    // then ignores.
    const std::uint64_t load = ++loads_;
    shared_->context.After(shared_->settings.loadSeconds, [self = engine::Ref<LocalBannerView>(this), load,
                                                           error = shared_->DecideBannerLoad(adUnitId_, size_)] {
        if (self) self->FinishLoad(load, error);
    });
}

void LocalBannerView::FinishLoad(std::uint64_t load, const std::optional<AdError>& error) {
    if (destroyed_ || load != loads_) return;
    if (error) {
        // A failed reload keeps the ad already on show, as a real banner does.
        OnBannerAdLoadFailed.Emit(*error);
        return;
    }
    loaded_ = true;
    // The item goes up before the loaded event, so a handler that calls Hide removes it again and
    // the check below ends the sequence.
    RefreshScreen();
    engine::Ref<LocalBannerView> self(this);
    OnBannerAdLoaded.Emit();
    if (!self || destroyed_ || hidden_) return;
    OnAdImpressionRecorded.Emit();
    // Hiding during the impression handler does not cancel the payment; only destroying or
    // dropping the view does.
    if (!self || destroyed_) return;
    OnAdPaid.Emit(AdValue{shared_->settings.paidCurrencyCode, shared_->settings.paidValueMicros});
}

void LocalBannerView::Show() {
    hidden_ = false;
    RefreshScreen();
}

void LocalBannerView::Hide() {
    hidden_ = true;
    RefreshScreen();
}

void LocalBannerView::Destroy() {
    // Nothing resets this flag, so a later Show or LoadAd cannot bring the view back.
    destroyed_ = true;
    RefreshScreen();
}

void LocalBannerView::SetPosition(AdPosition position) {
    position_ = position;
    RefreshScreen();
}

void LocalBannerView::RefreshScreen() {
    AdScreen& screen = *shared_->context.screen;
    // Hiding before the load finishes leaves loaded_ free to become true; the item then appears on
    // the next Show.
    const bool onScreen = loaded_ && !hidden_ && !destroyed_;
    if (!onScreen) {
        if (screenItem_ != 0) screen.Remove(screenItem_);
        // Zeroing the id makes the next refresh add a new item instead of updating a removed one.
        screenItem_ = 0;
        return;
    }
    AdScreenItem item;
    item.id = screenItem_;
    item.network = "primary";
    item.format = AdFormat::Banner;
    item.adUnitId = adUnitId_;
    item.position = position_;
    item.widthPixels = GetWidthInPixels();
    item.heightPixels = GetHeightInPixels();
    item.shownAt = shared_->now();
    if (screenItem_ != 0 && screen.Update(item)) return;
    screenItem_ = screen.Add(item, [self = engine::Ref<LocalBannerView>(this)] {
        if (self) self->OnClicked();
    });
}

// A click opens the advertiser's page over the game for a while.
void LocalBannerView::OnClicked() {
    const LocalServiceContext& host = shared_->context;
    engine::Ref<LocalBannerView> self(this);
    host.After(0, [self] {
        if (!self || self->destroyed_) return;
        self->OnAdClicked.Emit();
        if (self && !self->destroyed_) self->OnAdFullScreenContentOpened.Emit();
    });
    // This delay counts from the click, not from the opened event.
    host.After(shared_->settings.bannerClickSeconds, [self] {
        if (self && !self->destroyed_) self->OnAdFullScreenContentClosed.Emit();
    });
}

}  // namespace services
