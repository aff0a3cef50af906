#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/core/AdTypes.h"

namespace services {

// One ad on screen, as the window draws it and the headless transcript reports it.
struct AdScreenItem {
    int id = 0;
    std::string network;  // "primary" or "second"
    AdKind format = AdKind::Banner;
    std::string unit;  // the ad id or placement
    bool fullScreen = false;
    bool test = false;                        // a test ad, as a network in test mode serves them
    BannerPlace position = BannerPlace::Top;  // banners only
    float widthPixels = 0;                    // banners only
    float heightPixels = 0;
    double shownAt = 0;   // on the services' clock
    double closesAt = 0;  // full-screen ads close by themselves then
};

// What the local ad networks have on screen right now: at most one full-screen ad and
// any number of banners. The networks keep it up to date on the main thread; the
// window draws from it and turns clicks into the networks' own reactions.
class AdScreen {
public:
    using Clock = std::function<double()>;

    explicit AdScreen(Clock now = {}) : now_(std::move(now)) {}

    // `onClick`: the player taps the ad itself (a banner opens its landing page, a
    // full-screen ad reports a click). `onClose`: the close button of a full-screen ad.
    int Add(AdScreenItem item, std::function<void()> onClick = {}, std::function<void()> onClose = {});
    void Remove(int id);
    void Clear();
    // Moves or resizes an item that is on screen; false when it is not.
    bool Update(const AdScreenItem& item);

    bool IsFullScreenShowing() const;
    const AdScreenItem* fullScreen() const;
    std::vector<AdScreenItem> banners() const;
    std::vector<AdScreenItem> items() const;
    bool Contains(int id) const;

    // The player's input, for the window and scripted runs. False when the item is gone
    // or has no such reaction. Closing a full-screen ad early skips it: a rewarded view
    // then grants nothing.
    bool Click(int id);
    bool Close(int id);

    double now() const { return now_ ? now_() : 0; }

    // Told whenever a full-screen ad comes on or goes off the screen: the game under it
    // takes no taps and plays no sound meanwhile. One watcher; empty to stop.
    void WatchFullScreen(std::function<void(bool showing)> watcher) { fullScreenWatcher_ = std::move(watcher); }
    double SecondsLeft(const AdScreenItem& item) const;

private:
    struct Entry {
        AdScreenItem item;
        std::function<void()> onClick;
        std::function<void()> onClose;
    };
    bool React(int id, std::function<void()> Entry::*reaction);
    // Runs `change` and tells the watcher when it turned a full-screen ad on or off.
    template <typename Change>
    void Watched(Change change);

    Clock now_;
    std::function<void(bool)> fullScreenWatcher_;
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace services
