/*
 * Simulates a banner whose load result is decided at once but reported after a delay. Loading,
 * showing, hiding, moving and destroying all end in RefreshScreen, which makes the screen item
 * match the current flags. Delayed callbacks hold a Ref and test it first, because the banner may
 * be gone when they run.
 */
#include "services/primary/local/LocalBanner.h"

#include <utility>

#include "engine/core/Ref.h"

namespace services {

LocalBanner::LocalBanner(std::shared_ptr<LocalPrimaryShared> shared, std::string id, BannerSize size, BannerPlace position)
    : shared_(std::move(shared)), id_(std::move(id)), size_(size), position_(position) {}

LocalBanner::~LocalBanner() {
    // Without this the item would stay on screen after its banner; 0 means there is none.
    if (screenItem_ != 0) shared_->context.screen->Remove(screenItem_);
}

void LocalBanner::LoadAd(const LoadOptions&) {
    if (destroyed_) return;
    const std::uint64_t load = ++loads_;
    shared_->context.After(shared_->settings.loadSeconds,
                           [self = engine::Ref<LocalBanner>(this), load, error = shared_->DecideBannerLoad(id_, size_)] {
                               if (self) self->FinishLoad(load, error);
                           });
}

void LocalBanner::FinishLoad(std::uint64_t load, const std::optional<AdFailure>& error) {
    // After two quick loads loads_ is 2, so the answer carrying 1 is dropped and only the second
    // raises an event.
    if (destroyed_ || load != loads_) return;
    if (error) {
        // A failed reload keeps the ad already on show, as a real banner does.
        LoadFailed.Emit(*error);
        return;
    }
    loaded_ = true;
    RefreshScreen();
    // A handler may drop the banner, so self is tested before members are touched again.
    engine::Ref<LocalBanner> self(this);
    Loaded.Emit();
    // A banner hidden at this point raises no impression or payment, and a later Show does not
    // make up for them.
    if (!self || destroyed_ || hidden_) return;
    Impression.Emit();
    if (!self || destroyed_) return;
    Paid.Emit(Revenue{shared_->settings.paidCurrencyCode, shared_->settings.paidValueMicros});
}

void LocalBanner::Show() {
    hidden_ = false;
    RefreshScreen();
}

void LocalBanner::Hide() {
    hidden_ = true;
    RefreshScreen();
}

void LocalBanner::Destroy() {
    destroyed_ = true;
    RefreshScreen();
}

void LocalBanner::SetPosition(BannerPlace position) {
    position_ = position;
    RefreshScreen();
}

void LocalBanner::RefreshScreen() {
    AdScreen& screen = *shared_->context.screen;
    const bool onScreen = loaded_ && !hidden_ && !destroyed_;
    if (!onScreen) {
        if (screenItem_ != 0) screen.Remove(screenItem_);
        screenItem_ = 0;
        return;
    }
    AdScreenItem item;
    item.id = screenItem_;
    item.network = "primary";
    item.format = AdKind::Banner;
    item.unit = id_;
    item.position = position_;
    item.widthPixels = widthPixels();
    item.heightPixels = heightPixels();
    item.shownAt = shared_->now();
    // An item already on screen is updated in place; if Update returns false, a new one is added
    // and its id replaces the old.
    if (screenItem_ != 0 && screen.Update(item)) return;
    screenItem_ = screen.Add(item, [self = engine::Ref<LocalBanner>(this)] {
        if (self) self->OnClicked();
    });
}

// A click opens the advertiser's page over the game for a while.
void LocalBanner::OnClicked() {
    const LocalServiceContext& host = shared_->context;
    engine::Ref<LocalBanner> self(this);
    host.After(0, [self] {
        if (!self || self->destroyed_) return;
        self->Clicked.Emit();
        if (self && !self->destroyed_) self->Shown.Emit();
    });
    host.After(shared_->settings.bannerClickSeconds, [self] {
        if (self && !self->destroyed_) self->Closed.Emit();
    });
}

}  // namespace services
