/*
 * Keeps the list of ads on screen, in the order they were added, and passes player input to the
 * callbacks stored with each one. Add, Remove, Clear and Update make their changes through
 * Watched, which compares the full-screen state before and after, so a new method that alters the
 * list must do the same or the watcher misses it.
 */
#include "services/core/AdScreen.h"

#include <algorithm>

namespace services {

template <typename Change>
void AdScreen::Watched(Change change) {
    const bool before = IsFullScreenShowing();
    change();
    const bool after = IsFullScreenShowing();
    // Called after the change, so the watcher sees the new list. Replacing one full-screen ad with
    // another in a single change is not reported.
    if (before != after && fullScreenWatcher_) fullScreenWatcher_(after);
}

int AdScreen::Add(AdScreenItem item, std::function<void()> onClick, std::function<void()> onClose) {
    // Overwrites the caller's id. Ids start at 1 and are not reused after Remove or Clear, so a
    // stale id matches nothing.
    item.id = ++lastId_;
    Watched([&] { entries_.push_back({item, std::move(onClick), std::move(onClose)}); });
    return item.id;
}

void AdScreen::Remove(int id) {
    Watched([&] { std::erase_if(entries_, [id](const Entry& e) { return e.item.id == id; }); });
}

void AdScreen::Clear() {
    Watched([&] { entries_.clear(); });
}

bool AdScreen::Update(const AdScreenItem& item) {
    bool found = false;
    Watched([&] {
        for (Entry& e : entries_) {
            if (e.item.id == item.id) {
                e.item = item;
                found = true;
                // Leaves only the lambda; Watched still compares the states afterwards. The
                // callbacks stay as Add stored them.
                return;
            }
        }
    });
    return found;
}

bool AdScreen::IsFullScreenShowing() const { return fullScreen() != nullptr; }

const AdScreenItem* AdScreen::fullScreen() const {
    for (const Entry& e : entries_) {
        // Points into entries_, so the pointer must not be kept across an Add, Remove or Clear.
        if (e.item.fullScreen) return &e.item;
    }
    return nullptr;
}

std::vector<AdScreenItem> AdScreen::banners() const {
    std::vector<AdScreenItem> out;
    for (const Entry& e : entries_) {
        if (!e.item.fullScreen) out.push_back(e.item);
    }
    return out;
}

std::vector<AdScreenItem> AdScreen::items() const {
    std::vector<AdScreenItem> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.item);
    return out;
}

bool AdScreen::Contains(int id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.item.id == id; });
}

bool AdScreen::Click(int id) { return React(id, &Entry::onClick); }
bool AdScreen::Close(int id) { return React(id, &Entry::onClose); }

bool AdScreen::React(int id, std::function<void()> Entry::*reaction) {
    for (const Entry& e : entries_) {
        if (e.item.id != id) continue;
        // The reaction may change the screen; run a copy.
        const std::function<void()> react = e.*reaction;
        if (!react) return false;
        react();
        return true;
    }
    return false;
}

double AdScreen::SecondsLeft(const AdScreenItem& item) const {
    if (!item.fullScreen) return 0;
    return std::max(0.0, item.closesAt - now());
}

}  // namespace services
