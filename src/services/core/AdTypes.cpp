/*
 * Turns the ad enums into fixed text for messages and journal records. The switches have no
 * default case, so a value outside the enumerators, such as a number cast to the enum, reaches the
 * return after the switch. The views point to string literals and stay valid for the whole run.
 */
#include "services/core/AdTypes.h"

namespace services {

std::string_view ToString(FailureReason code) {
    switch (code) {
        case FailureReason::Internal:
            return "InternalError";
        case FailureReason::BadRequest:
            return "InvalidRequest";
        case FailureReason::Offline:
            // The text differs from the enumerator's name here and in other cases, so renaming an
            // enumerator does not change what readers of the text see.
            return "NetworkError";
        case FailureReason::NoFill:
            return "NoFill";
        case FailureReason::AlreadyUsed:
            return "AdAlreadyUsed";
        case FailureReason::NotReady:
            return "AdNotReady";
        case FailureReason::AnotherShowing:
            return "AnotherAdShowing";
    }
    return "InternalError";
}

std::string_view ToString(BannerPlace position) {
    switch (position) {
        case BannerPlace::Top:
            return "Top";
        case BannerPlace::Bottom:
            return "Bottom";
        case BannerPlace::TopLeft:
            return "TopLeft";
        case BannerPlace::TopRight:
            return "TopRight";
        case BannerPlace::BottomLeft:
            return "BottomLeft";
        case BannerPlace::BottomRight:
            return "BottomRight";
        case BannerPlace::Centre:
            return "Centre";
    }
    // A stored place of 7, one past Centre, would end up here as Top.
    return "Top";
}

std::string_view ToString(AdKind format) {
    switch (format) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            // Written with a space, unlike the settings key "rewardedInterstitial".
            return "rewarded interstitial";
        case AdKind::AppOpen:
            return "app open";
        case AdKind::Video:
            return "video";
    }
    return "banner";
}

}  // namespace services
