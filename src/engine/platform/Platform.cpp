/*
 * Opens web addresses, keeps share requests and tells listeners about foreground changes. An
 * address must pass the check before the installed opener sees it, and a refusal or failure is
 * logged and returned as false. Focus listeners are kept under ids, which are needed to remove
 * them.
 */
#include "engine/platform/Platform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/WebAddress.h"

namespace engine {

std::string_view ToString(PlatformKind platform) {
    switch (platform) {
        case PlatformKind::Android:
            return "Android";
        case PlatformKind::Iphone:
            return "Iphone";
        case PlatformKind::Desktop:
            return "Desktop";
        case PlatformKind::Workbench:
            return "Workbench";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Android";
}

Platform::Platform(Engine& engine) : engine_(engine), opener_(std::make_unique<RecordingUrlOpener>()) {}

Platform::~Platform() = default;

bool Platform::OpenUrl(std::string_view url) {
    const std::string problem = CheckWebAddress(url);
    if (!problem.empty()) {
        engine_.log().Warning("OpenUrl refused " + fields::Quote(url) + ": " + problem);
        return false;
    }
    std::string error;
    if (!opener_->Open(std::string(url), error)) {
        engine_.log().Warning("OpenUrl failed for " + fields::Quote(url) + ": " + error);
        return false;
    }
    return true;
}

void Platform::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    // Null puts the recording opener back, so OpenUrl can use opener_ without a null test.
    opener_ = opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>();
}

void Platform::Share(std::string subject, std::string text) { shares_.push_back({std::move(subject), std::move(text)}); }

void Platform::SetInForeground(bool inForeground) {
    if (inForeground == inForeground_) return;
    // Stored before the listeners run, so a listener that sets the same state again returns at
    // once instead of starting another round.
    inForeground_ = inForeground;
    // A copy, so a listener may add or remove listeners while it is told.
    const auto listeners = focusListeners_;
    for (const auto& entry : listeners) {
        const std::uint64_t id = entry.first;
        // The live list is checked before each call: if the first listener removes the second, the
        // second is not called, though the copy still holds it. One added during the round is not
        // in the copy and waits for the next change.
        const bool stillThere = std::any_of(focusListeners_.begin(), focusListeners_.end(),
                                            [id](const auto& current) { return current.first == id; });
        if (stillThere) entry.second(inForeground);
    }
}

std::uint64_t Platform::AddFocusListener(FocusListener listener) {
    // The counter only goes up and ids are not handed out again after removal, so an old id cannot
    // remove a newer listener.
    const std::uint64_t id = nextListener_++;
    focusListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Platform::RemoveFocusListener(std::uint64_t id) {
    // An unknown or already removed id matches nothing and changes nothing.
    std::erase_if(focusListeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
