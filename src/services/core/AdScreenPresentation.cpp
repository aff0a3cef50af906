/*
 * Runs one full-screen ad from its appearance to its end. Present puts the item on the screen and
 * queues the start notice and the timed end, while taps and closes are queued through the
 * scheduler. Both endings meet in Finish, where a flag lets only the first count.
 */
#include "services/core/JournalKinds.h"
#include "services/core/AdScreenPresentation.h"

#include <utility>

namespace services {

void AdScreenPresentation::Present(const LocalServiceContext& host, AdScreenItem item, double showSeconds, Reactions reactions) {
    auto presentation = std::make_shared<AdScreenPresentation>(host.screen, std::move(reactions));
    item.fullScreen = true;
    item.shownAt = host.now();
    item.closesAt = item.shownAt + showSeconds;

    // The player's input arrives in the middle of a frame; answer it on the next delivery.
    const std::weak_ptr<ServiceScheduler> timer = host.scheduler;
    // A strong pointer here would form a cycle, because the presentation owns the screen that
    // stores these handlers.
    const std::weak_ptr<AdScreenPresentation> weak = presentation;
    auto onClick = [timer, weak] {
        if (auto t = timer.lock()) {
            t->After(0, [weak] {
                auto p = weak.lock();
                if (p && !p->finished_ && p->reactions_.clicked) p->reactions_.clicked();
            });
        }
    };
    auto onClose = [timer, weak] {
        if (auto t = timer.lock()) {
            t->After(0, [weak] {
                if (auto p = weak.lock()) p->Finish(false);
            });
        }
    };
    host.Report(journal::kAdShown, [&](engine::JournalEntry& e) {
        e.Add("network", item.network).Add("format", ToString(item.format)).Add("unit", item.unit);
    });
    // Moves the item away, so the journal entry above must be written first.
    presentation->screenItem_ = host.screen->Add(std::move(item), std::move(onClick), std::move(onClose));

    host.After(0, [presentation] {
        if (!presentation->finished_ && presentation->reactions_.started) presentation->reactions_.started();
    });
    // Still fires after an early close: an ad of 5 seconds closed after 2 gets a second Finish at
    // 5, which returns at once.
    host.After(showSeconds, [presentation] { presentation->Finish(true); });
}

void AdScreenPresentation::ReportClosed(engine::Journal* journal, const AdScreenItem& item, std::string_view outcome) {
    if (!journal) return;
    journal->Record(journal::kAdClosed, [&](engine::JournalEntry& e) {
        e.Add("network", item.network).Add("format", ToString(item.format)).Add("unit", item.unit).Add("outcome", outcome);
    });
}

void AdScreenPresentation::Finish(bool watchedToEnd) {
    if (finished_) return;
    // Set before the calls below, so a callback that leads back here does nothing.
    finished_ = true;
    screen_->Remove(screenItem_);
    if (reactions_.finished) reactions_.finished(watchedToEnd);
}

}  // namespace services
