#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "services/core/AdScreen.h"
#include "services/core/LocalServiceContext.h"

namespace services {

// One full-screen ad of a local network on the ad screen, from show to close. It goes on
// the screen at once and says it has started with the next answers; the player's tap and
// close button reach the network through the frame loop like any other answer; and it
// finishes exactly once, when its show time is up (watched to the end) or when the player
// closes it (cut short), whichever comes first. The screen holds it only weakly: the
// timer keeps it until its time is up, and a stopped timer drops it quietly.
class AdScreenPresentation {
public:
    struct Reactions {
        std::function<void()> started;                    // on screen, not finished yet
        std::function<void()> clicked;                    // the player tapped the ad
        std::function<void(bool watchedToEnd)> finished;  // once, after the item has left the screen
    };

    // Puts `item` on the host's screen as a full-screen ad for `showSeconds`.
    static void Present(const LocalServiceContext& host, AdScreenItem item, double showSeconds, Reactions reactions);

    // How a shown ad ended, for the run's journal: "completed" (watched, and rewarded where
    // it rewards) or "skipped".
    static void ReportClosed(engine::Journal* journal, const AdScreenItem& item, std::string_view outcome);

    AdScreenPresentation(std::shared_ptr<AdScreen> screen, Reactions reactions)
        : screen_(std::move(screen)), reactions_(std::move(reactions)) {}

private:
    void Finish(bool watchedToEnd);

    std::shared_ptr<AdScreen> screen_;
    Reactions reactions_;
    int screenItem_ = 0;
    bool finished_ = false;
};

}  // namespace services
