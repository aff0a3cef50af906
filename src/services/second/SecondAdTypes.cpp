#include "services/second/SecondAdTypes.h"

namespace services {

std::string_view ToString(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::COMPLETED: return "COMPLETED";
        case ShowCompletionState::SKIPPED: return "SKIPPED";
        case ShowCompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

std::string_view ToString(InitializationError error) {
    switch (error) {
        case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    }
    return "INTERNAL_ERROR";
}

std::string_view ToString(LoadError error) {
    switch (error) {
        case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case LoadError::NO_FILL: return "NO_FILL";
        case LoadError::NO_CONNECTION: return "NO_CONNECTION";
    }
    return "NO_FILL";
}

std::string_view ToString(ShowError error) {
    switch (error) {
        case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case ShowError::NOT_READY: return "NOT_READY";
        case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    }
    return "NOT_READY";
}

std::string_view ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TOP_LEFT: return "TOP_LEFT";
        case BannerPosition::TOP_CENTER: return "TOP_CENTER";
        case BannerPosition::TOP_RIGHT: return "TOP_RIGHT";
        case BannerPosition::BOTTOM_LEFT: return "BOTTOM_LEFT";
        case BannerPosition::BOTTOM_CENTER: return "BOTTOM_CENTER";
        case BannerPosition::BOTTOM_RIGHT: return "BOTTOM_RIGHT";
        case BannerPosition::CENTER: return "CENTER";
    }
    return "BOTTOM_CENTER";
}

}  // namespace services
