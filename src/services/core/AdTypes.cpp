#include "services/core/AdTypes.h"

namespace services {

std::string_view ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::InternalError: return "InternalError";
        case AdErrorCode::InvalidRequest: return "InvalidRequest";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdAlreadyUsed: return "AdAlreadyUsed";
        case AdErrorCode::AdNotReady: return "AdNotReady";
        case AdErrorCode::AnotherAdShowing: return "AnotherAdShowing";
    }
    return "InternalError";
}

std::string_view ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Top";
}

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded interstitial";
        case AdFormat::AppOpen: return "app open";
        case AdFormat::Video: return "video";
    }
    return "banner";
}

}  // namespace services
