#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/util/Clock.h"
#include "services/remote/RemoteValue.h"

namespace services {

enum class FetchStatus { Succeeded, Failed, Pending };
enum class FetchFailure { None, Error, Throttled, Cancelled };

// What the client knows about its fetches.
struct FetchInfo {
    FetchStatus lastStatus = FetchStatus::Pending;  // while a fetch is under way, too
    FetchFailure lastFailure = FetchFailure::None;
    engine::Clock::TimePoint fetchedAt{};       // of the last successful fetch
    engine::Clock::TimePoint throttledUntil{};  // when fetching is allowed again after throttling
};

// How an asynchronous operation ended.
struct FetchOutcome {
    enum class Status { Done, Failed, Cancelled };
    Status status = Status::Done;
    std::string error;  // why it faulted

    bool done() const { return status == Status::Done; }
    bool failed() const { return status == Status::Failed; }
    bool cancelled() const { return status == Status::Cancelled; }
};

// The remote-configuration client: local defaults, fetched values that become active
// when activated, and values by key. Every callback arrives on the frame loop.
class RemoteConfig {
public:
    using DefaultValue = std::variant<bool, std::int64_t, double, std::string>;

    virtual ~RemoteConfig() = default;

    // Replaces the local defaults.
    virtual void SetDefaults(const std::map<std::string, DefaultValue>& defaults) = 0;
    using FetchId = std::uint64_t;

    // Fetches from the server unless the last successful fetch is younger than
    // `maxAge` (zero: always from the server). The task faults when the fetch
    // fails or is throttled; Info() then says why. The id is for CancelFetch.
    virtual FetchId Fetch(std::chrono::seconds maxAge, std::function<void(const FetchOutcome&)> onDone) = 0;
    // Cancels a fetch that is still on its way to the server: its task ends cancelled (on
    // the frame loop) and its answer is dropped, so nothing it would bring is fetched.
    // False when there is nothing left to cancel: it has ended, or never went out.
    virtual bool CancelFetch(FetchId id) = 0;
    // Makes the last fetched values active; true when that changed anything.
    virtual void ActivateFetched(std::function<void(bool activated)> onDone) = 0;
    virtual FetchInfo Info() const = 0;
    virtual RemoteValue GetValue(std::string_view key) const = 0;
};

std::string_view ToString(FetchStatus status);
std::string_view ToString(FetchFailure reason);

}  // namespace services
