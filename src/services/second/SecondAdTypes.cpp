/*
 * Gives the second network's results, errors and banner places short lower-case texts for messages
 * and logs. The switches have no default branch, so a compiler that warns about unhandled
 * enumerators can point out a newly added one. The return after each switch catches values outside
 * the enumeration. The texts are string literals, so the returned views stay valid for the whole
 * run.
 */
#include "services/second/SecondAdTypes.h"

namespace services {

std::string_view ToString(ShowResult state) {
    switch (state) {
        case ShowResult::Completed:
            return "completed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Failed:
            return "failed";
    }
    // An unknown result reads as a failure, so it cannot pass for a completed view, the one that
    // earns a reward.
    return "failed";
}

std::string_view ToString(StartError error) {
    switch (error) {
        case StartError::Internal:
            return "internal error";
        case StartError::BadArgument:
            return "bad argument";
    }
    // StartError has no neutral member, so an unknown value takes the general one.
    return "internal error";
}

std::string_view ToString(PlacementLoadError error) {
    switch (error) {
        case PlacementLoadError::NotStarted:
            return "not started";
        case PlacementLoadError::BadArgument:
            return "bad argument";
        case PlacementLoadError::NoFill:
            return "no fill";
        case PlacementLoadError::Offline:
            return "offline";
        case PlacementLoadError::Internal:
            return "internal error";
    }
    return "no fill";
}

std::string_view ToString(PlacementShowError error) {
    switch (error) {
        case PlacementShowError::NotStarted:
            return "not started";
        case PlacementShowError::NotReady:
            return "not ready";
        case PlacementShowError::BadArgument:
            return "bad argument";
        case PlacementShowError::AlreadyShowing:
            return "already showing";
        case PlacementShowError::Internal:
            return "internal error";
    }
    return "not ready";
}

std::string_view ToString(SecondBannerPlace position) {
    switch (position) {
        case SecondBannerPlace::TopLeft:
            return "top left";
        case SecondBannerPlace::TopCentre:
            return "top centre";
        case SecondBannerPlace::TopRight:
            return "top right";
        case SecondBannerPlace::BottomLeft:
            return "bottom left";
        case SecondBannerPlace::BottomCentre:
            return "bottom centre";
        case SecondBannerPlace::BottomRight:
            return "bottom right";
        case SecondBannerPlace::Centre:
            return "centre";
    }
    // The same place that LocalSecondNetworkBanner starts with before SetPosition is called.
    return "bottom centre";
}

}  // namespace services
