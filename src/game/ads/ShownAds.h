#pragma once

#include <memory>
#include <vector>

#include "services/primary/FullScreenAd.h"

namespace game {

// Holds full-screen ads from the moment they are shown until they close or fail to show.
// A slot that loads the next ad while one is on screen would otherwise drop the shown
// one's handle, and with it the closed and reward events the game waits for.
class ShownAds {
public:
    template <typename Ad>
    Ad& Keep(std::unique_ptr<Ad> ad) {
        Sweep();
        Ad& kept = *ad;
        Add(std::move(ad));
        return kept;
    }
    // Drops the ads that have finished. Not from inside one of their own events.
    void Sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<services::FullScreenAd> ad;
        std::shared_ptr<bool> finished;
    };
    void Add(std::unique_ptr<services::FullScreenAd> ad);

    std::vector<Entry> entries_;
};

}  // namespace game
