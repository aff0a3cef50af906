#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Screen.h"

namespace services {

// What an ad network hands back when something did not work.
enum class FailureReason {
    Internal,
    BadRequest,      // an empty ad id or placement
    Offline,         // the internet was not reachable
    NoFill,          // the network had no ad for the request
    AlreadyUsed,     // a full-screen ad shows once
    NotReady,        // shown before it loaded, or after it was destroyed
    AnotherShowing,  // one full-screen ad at a time
};

struct AdFailure {
    FailureReason reason = FailureReason::Internal;
    std::string message;
};
// A load that did not bring an ad, and a show that did not put one on screen.
using LoadFailure = AdFailure;
using ShowFailure = AdFailure;

// A load request. The game sends empty ones; there is nothing to target.
struct LoadOptions {};

// What a completed rewarded view grants, as the network's console sets it up.
struct Reward {
    std::string kind;
    double amount = 0;
};

// The revenue the network reports for one impression.
struct Revenue {
    std::string currency;
    std::int64_t micros = 0;  // millionths of the currency
};

// Where a banner sits, in this order (0 to 6): scene files store the number.
enum class BannerPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Centre };

using ScreenOrientation = engine::ScreenOrientation;

// The kinds of ad the networks put on screen.
enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Video };

// The answer to initialising a network.
struct StartResult {
    bool ready = false;
    std::string description;
};

std::string_view ToString(FailureReason code);
std::string_view ToString(BannerPlace position);
std::string_view ToString(AdKind format);

}  // namespace services
