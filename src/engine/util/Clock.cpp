/*
 * Takes the zone offset from the platform's local-time conversion, in seconds, negative west of
 * UTC.
 */
#include "engine/util/Clock.h"

#include <ctime>

namespace engine {

std::chrono::seconds SystemClock::LocalOffset(TimePoint utc) const {
    const std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace engine
