#include "services/remote/RemoteConfig.h"

namespace services {

std::string_view ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

std::string_view ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::NoReason: return "NoReason";
        case FetchFailureReason::Error: return "Error";
        case FetchFailureReason::Throttled: return "Throttled";
    }
    return "NoReason";
}

}  // namespace services
