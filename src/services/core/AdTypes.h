#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Screen.h"

namespace services {

// What an ad network hands back when something did not work.
enum class AdErrorCode {
    InternalError,
    InvalidRequest,    // malformed ad unit id, empty placement
    NetworkError,      // the internet was not reachable
    NoFill,            // the network had no ad for the request
    AdAlreadyUsed,     // a full-screen ad shows once
    AdNotReady,        // shown before it loaded, or after it was destroyed
    AnotherAdShowing,  // one full-screen ad at a time
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;

    const std::string& GetMessage() const { return message; }
    AdErrorCode GetCode() const { return code; }
};

// A load request. The game sends empty ones; there is nothing to target.
struct AdRequest {};

// What a completed rewarded view grants, as the network's console sets it up.
struct Reward {
    std::string Type;
    double Amount = 0;
};

// The revenue the network reports for one impression.
struct AdValue {
    std::string CurrencyCode;
    std::int64_t Value = 0;  // micros of the currency
};

// Where a banner sits, in this order (0 to 6): scene files store the number.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

using ScreenOrientation = engine::ScreenOrientation;

// The kinds of ad the networks put on screen.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Video };

// The answer to initialising a network.
struct InitializationStatus {
    bool ready = false;
    std::string description;
};

std::string_view ToString(AdErrorCode code);
std::string_view ToString(AdPosition position);
std::string_view ToString(AdFormat format);

}  // namespace services
