/*
 * Simulates a remote configuration client whose server is a local file. Fetch refuses, answers
 * from cache or sends a request; Complete ends a sent one and fills the fetched map;
 * ActivateFetched copies that map to the active one, which GetValue reads before the defaults. All
 * of this lives in one State, and delayed steps that touch it hold it weakly, so they do nothing
 * once the service is gone.
 */
#include "services/remote/LocalRemoteConfig.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/ContentObject.h"

namespace services {

namespace {

using nlohmann::json;
using TimePoint = engine::Clock::TimePoint;

// Carries a read error from ReadServerValues to CheckServerFile and Complete, which both catch it.
class ServerFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns defaults into text so that they are stored and read just like fetched values.
std::string AsText(const RemoteConfig::DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, double>) {
                // The JSON writer gives the shortest text that reads back as the same number: 0.1
                // stays "0.1", where std::to_string would give "0.100000".
                return json(v).dump();
            } else {
                return std::to_string(v);
            }
        },
        value);
}

std::map<std::string, std::string, std::less<>> ReadServerValues(const std::filesystem::path& file) {
    std::map<std::string, std::string, std::less<>> values;
    if (file.empty()) return values;
    const auto read = [&](const engine::ContentValue& top) {
        const auto document = engine::ContentObject::OfNames(top, "", "an object of keys and values");
        for (const auto& [key, value] : document.members()) {
            if (value.is_boolean()) {
                values[std::string(key)] = value.boolean() ? "true" : "false";
            } else if (value.is_string()) {
                values[std::string(key)] = std::string(value.str());
            } else if (value.is_number()) {
                values[std::string(key)] = value.NumberText();
            } else {
                document.Fail(key, engine::fields::Expected("true, false, a number or text", value));
            }
        }
    };
    // Throwing drops the keys gathered so far, so a faulty file never yields part of its values.
    if (auto error = engine::ReadContentFile(file, file.string(), read)) throw ServerFileError(error->ToString());
    return values;
}

TimePoint::duration Seconds(double seconds) {
    return std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

void Deliver(const std::function<void(const FetchOutcome&)>& onDone, FetchOutcome result) {
    if (onDone) onDone(result);
}

}  // namespace

std::string LocalRemoteConfig::CheckServerFile(const std::filesystem::path& serverFile) {
    try {
        (void)ReadServerValues(serverFile);
    } catch (const ServerFileError& e) {
        return e.what();
    }
    return {};
}

LocalRemoteConfig::LocalRemoteConfig(LocalServiceContext context, RemoteConfigSettings settings, std::filesystem::path serverFile,
                                     std::uint64_t seed, Readiness dependencies)
    : state_(std::make_shared<State>(
          State{std::move(context), settings, dependencies, std::move(serverFile), engine::Random(seed)})) {}

// Clearing first removes keys that the new set lacks; active values are not touched.
void LocalRemoteConfig::SetDefaults(const std::map<std::string, DefaultValue>& defaults) {
    state_->defaults.clear();
    for (const auto& [key, value] : defaults) state_->defaults[key] = AsText(value);
}

// Fetched values stay invisible here until activated. A key missing from the active set falls back
// to its default, even if an earlier active set had it.
RemoteValue LocalRemoteConfig::GetValue(std::string_view key) const {
    if (auto it = state_->active.find(key); it != state_->active.end()) return {it->second, ValueOrigin::Server};
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) {
        return {it->second, ValueOrigin::Default};
    }
    return {};
}

// The last status must be a success, so after a failed, throttled or cancelled fetch, or during a
// pending one, the next goes past the cache however recent the last success is. With a `maxAge` of
// 60 seconds, a success 59 seconds old is enough and one 60 seconds old is not.
bool LocalRemoteConfig::UseCache(std::chrono::seconds maxAge, TimePoint now) const {
    return maxAge.count() > 0 && state_->lastSuccess && state_->info.lastStatus == FetchStatus::Succeeded &&
           now - *state_->lastSuccess < maxAge;
}

// Too many server fetches inside the window: refused until the oldest leaves it.
bool LocalRemoteConfig::Throttle(TimePoint now) {
    // The queue runs from oldest to newest. With a limit of 2 and a window of 60 seconds, fetches
    // at 0 and 10 make one at 30 wait until 60, when the first has left.
    const auto window = Seconds(state_->settings.throttleWindowSeconds);
    auto& fetches = state_->serverFetches;
    while (!fetches.empty() && now - fetches.front() >= window) fetches.pop_front();
    const auto limit = static_cast<std::size_t>(state_->settings.throttleMaxFetches);
    // A limit of 0 means no throttling. A fetch takes its place here, before its outcome is known,
    // so failed and cancelled ones count too.
    if (limit == 0 || fetches.size() < limit) {
        fetches.push_back(now);
        return false;
    }
    state_->info.throttledUntil = fetches.front() + window;
    return true;
}

// The checks run in order: dependencies, cache, throttle, and only then the server. Each call gets
// a new id, but only a fetch that goes to the server is entered in `underWay` and can be
// cancelled.
RemoteConfig::FetchId LocalRemoteConfig::Fetch(std::chrono::seconds maxAge, std::function<void(const FetchOutcome&)> onDone) {
    State& state = *state_;
    const FetchId id = ++state.lastFetch;
    const LocalServiceContext& host = state.context;
    const TimePoint now = state.context.clock.UtcNow();
    if (state.dependencies != Readiness::Ready) {
        const std::string why = fmt::format("The services' dependencies are not available ({}).", ToString(state.dependencies));
        // The empty callback makes Fail record the state only; the caller's answer is scheduled
        // separately, so it comes once.
        Fail(state, FetchFailure::Error, why, {});
        host.After(0, [onDone = std::move(onDone), why] { Deliver(onDone, {FetchOutcome::Status::Failed, why}); });
        return id;
    }
    // A cached answer leaves Info() as it was and takes no place in the throttle window.
    if (UseCache(maxAge, now)) {
        host.After(0, [onDone = std::move(onDone)] { Deliver(onDone, {}); });
        return id;
    }
    if (Throttle(now)) {
        Fail(state, FetchFailure::Throttled, "", {});
        host.After(0, [onDone = std::move(onDone)] {
            Deliver(onDone, {FetchOutcome::Status::Failed, "The fetch was throttled."});
        });
        return id;
    }
    state.info.lastStatus = FetchStatus::Pending;
    // The outcome is settled at departure. Each draw happens only if the check before it passed:
    // with rates of 0.2 for failure and 0.1 for cancelling, 0.8 * 0.1 = 0.08 of reachable fetches
    // end cancelled.
    Outcome outcome = Outcome::Answered;
    if (!state.context.reachability->IsReachable()) {
        outcome = Outcome::Unreachable;
    } else if (state.random.Chance(state.settings.failureRate)) {
        outcome = Outcome::ServerError;
    } else if (state.random.Chance(state.settings.cancelRate)) {
        outcome = Outcome::Cancelled;
    }
    // Entered before the delay is scheduled, because Complete treats an id it cannot find as
    // cancelled.
    state.underWay[id] = std::move(onDone);
    host.After(state.settings.latencySeconds, [weak = std::weak_ptr(state_), id, outcome] {
        if (auto s = weak.lock()) Complete(*s, id, outcome);
    });
    return id;
}

bool LocalRemoteConfig::CancelFetch(FetchId id) {
    State& state = *state_;
    const auto it = state.underWay.find(id);
    if (it == state.underWay.end()) return false;
    // Takes the callback out before the entry is erased below; the missing entry is what later
    // makes Complete drop the answer.
    state.context.After(0, [weak = std::weak_ptr(state_), onDone = std::move(it->second)] {
        if (auto s = weak.lock()) Cancel(*s, onDone);
    });
    state.underWay.erase(it);
    return true;
}

// Serves both a caller's cancel and the service's own; earlier fetched values and the time of the
// last success stay.
void LocalRemoteConfig::Cancel(State& state, const std::function<void(const FetchOutcome&)>& onDone) {
    state.info.lastStatus = FetchStatus::Failed;
    state.info.lastFailure = FetchFailure::Cancelled;
    Deliver(onDone, {FetchOutcome::Status::Cancelled, "The fetch was cancelled."});
}

void LocalRemoteConfig::Complete(State& state, FetchId id, Outcome outcome) {
    const auto it = state.underWay.find(id);
    if (it == state.underWay.end()) return;  // cancelled on the way: its answer is dropped
    // The entry is gone before any callback runs, so a callback may start another fetch, and
    // cancelling this id again returns false.
    const std::function<void(const FetchOutcome&)> onDone = std::move(it->second);
    state.underWay.erase(it);
    switch (outcome) {
        case Outcome::Cancelled:
            Cancel(state, onDone);
            return;
        case Outcome::Unreachable:
            Fail(state, FetchFailure::Error, "The internet is not reachable.", onDone);
            return;
        case Outcome::ServerError:
            Fail(state, FetchFailure::Error, "The server answered with an error.", onDone);
            return;
        case Outcome::Answered:
            break;
    }
    try {
        // If the read throws, the assignment never happens and the previously fetched values
        // remain.
        state.fetched = ReadServerValues(state.serverFile);
    } catch (const ServerFileError& error) {
        state.context.log.Error(fmt::format("Remote config server: {}", error.what()));
        Fail(state, FetchFailure::Error, error.what(), onDone);
        return;
    }
    // Counts successful fetches, not differences in content; ActivateFetched compares it with the
    // active version.
    ++state.fetchedVersion;
    const TimePoint now = state.context.clock.UtcNow();
    state.lastSuccess = now;
    state.info.lastStatus = FetchStatus::Succeeded;
    state.info.lastFailure = FetchFailure::None;
    state.info.fetchedAt = now;
    // The state is complete before the callback runs, so Info() called from there already shows
    // this success.
    Deliver(onDone, {});
}

void LocalRemoteConfig::Fail(State& state, FetchFailure reason, const std::string& why,
                             const std::function<void(const FetchOutcome&)>& onDone) {
    state.info.lastStatus = FetchStatus::Failed;
    state.info.lastFailure = reason;
    if (onDone) Deliver(onDone, {FetchOutcome::Status::Failed, why});
}

void LocalRemoteConfig::ActivateFetched(std::function<void(bool activated)> onDone) {
    state_->context.After(0, [weak = std::weak_ptr(state_), onDone = std::move(onDone)] {
        auto s = weak.lock();
        if (!s) return;
        // Compared when the scheduled step runs, so a fetch that ends in between is included. A
        // second activation without a new fetch reports false.
        const bool changed = s->dependencies == Readiness::Ready && s->fetchedVersion > s->activeVersion;
        if (changed) {
            // Replaces the whole active set, so keys the server no longer defines disappear from
            // it.
            s->active = s->fetched;
            s->activeVersion = s->fetchedVersion;
        }
        if (onDone) onDone(changed);
    });
}

}  // namespace services
