#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/util/Clock.h"
#include "services/remote/ConfigValue.h"

namespace services {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { NoReason, Error, Throttled };

// What the client knows about its fetches.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // while a fetch is under way, too
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::NoReason;
    engine::Clock::TimePoint fetchTime{};         // of the last successful fetch
    engine::Clock::TimePoint throttledEndTime{};  // when fetching is allowed again after throttling
};

// How an asynchronous operation ended.
struct TaskResult {
    enum class Status { RanToCompletion, Faulted, Canceled };
    Status status = Status::RanToCompletion;
    std::string error;  // why it faulted

    bool IsCompleted() const { return status == Status::RanToCompletion; }
    bool IsFaulted() const { return status == Status::Faulted; }
    bool IsCanceled() const { return status == Status::Canceled; }
};

// The remote-configuration client: local defaults, fetched values that become active
// when activated, and values by key. Every callback arrives on the frame loop.
class RemoteConfig {
public:
    using DefaultValue = std::variant<bool, std::int64_t, double, std::string>;

    virtual ~RemoteConfig() = default;

    // Replaces the local defaults.
    virtual void SetDefaults(const std::map<std::string, DefaultValue>& defaults) = 0;
    // Fetches from the server unless the last successful fetch is younger than
    // `cacheExpiration` (zero: always from the server). The task faults when the fetch
    // fails or is throttled; Info() then says why.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(const TaskResult&)> onDone) = 0;
    // Makes the last fetched values active; true when that changed anything.
    virtual void ActivateAsync(std::function<void(bool activated)> onDone) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

std::string_view ToString(LastFetchStatus status);
std::string_view ToString(FetchFailureReason reason);

}  // namespace services
