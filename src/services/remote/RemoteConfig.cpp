/*
 * Gives fetch states and failure reasons fixed texts, returned as views of string literals, so a
 * caller may keep a result without owning it.
 */
#include "services/remote/RemoteConfig.h"

namespace services {

std::string_view ToString(FetchStatus status) {
    switch (status) {
        case FetchStatus::Succeeded:
            return "Success";
        case FetchStatus::Failed:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a value outside the enumerators, which then reads as FetchInfo's initial
    // status.
    return "Pending";
}

std::string_view ToString(FetchFailure reason) {
    switch (reason) {
        case FetchFailure::None:
            return "NoReason";
        case FetchFailure::Error:
            return "Error";
        case FetchFailure::Throttled:
            return "Throttled";
        case FetchFailure::Cancelled:
            return "Cancelled";
    }
    return "NoReason";
}

}  // namespace services
