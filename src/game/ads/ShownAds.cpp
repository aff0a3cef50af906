#include "game/ads/ShownAds.h"

#include <algorithm>

namespace game {

void ShownAds::Add(std::unique_ptr<services::FullScreenAd> ad) {
    auto finished = std::make_shared<bool>(false);
    // The ad's own events, heard as long as the ad lives.
    ad->Closed.Subscribe(*ad, [finished] { *finished = true; });
    ad->ShowFailed.Subscribe(*ad, [finished](const services::AdFailure&) { *finished = true; });
    entries_.push_back({std::move(ad), std::move(finished)});
}

void ShownAds::Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return *e.finished; });
}

}  // namespace game
