/*
 * Records analytics events by stamping them with the time and passing them to the run's journal, a
 * file with one JSON object per line, and an in-memory list. The public Record overloads all build
 * an AnalyticsEvent and hand it to the private one, which decides whether it is kept. The file is
 * opened on the first append and reopened after a failed write. Open and Append share
 * endLineFirst_ to repair a cut line, and failing_ to log an outage once.
 */
#include "services/core/JournalKinds.h"
#include "services/analytics/JsonlAnalytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace services {

namespace {

// ISO 8601 in UTC with milliseconds, which sorts as text.
std::string IsoTime(engine::Clock::TimePoint time) {
    using namespace std::chrono;
    const auto ms = time_point_cast<milliseconds>(time);
    // Flooring to the day, not truncating, keeps the time of day non-negative for dates before
    // 1970 too.
    const auto day = floor<days>(ms);
    const year_month_day date(day);
    const hh_mm_ss clock(ms - day);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count(), clock.subseconds().count());
}

std::string ToLine(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::object();
    if (event.parameter) {
        // The visit stores the value under its own type, so a number stays a JSON number: level 5
        // gives "params":{"level":5}. Without a parameter, params is an empty object.
        std::visit([&](const auto& value) { params[event.parameter->name] = value; }, event.parameter->value);
    }
    const nlohmann::json line{{"name", event.name}, {"params", params}, {"time", IsoTime(event.time)}};
    // Replace bad UTF-8 rather than throw: an odd name must not cost the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

// An empty dataDir leaves file_ empty, which Record takes as "no file"; joining the name
// regardless would write into the working directory.
JsonlAnalytics::JsonlAnalytics(LocalServiceContext context, AnalyticsSettings settings, std::filesystem::path dataDir)
    : context_(std::move(context)), settings_(settings), file_(dataDir.empty() ? dataDir : dataDir / kFileName) {}

JsonlAnalytics::~JsonlAnalytics() {
    if (out_) std::fclose(out_);
}

void JsonlAnalytics::Record(std::string_view name) { Record({std::string(name), std::nullopt}); }

void JsonlAnalytics::Record(std::string_view name, std::string_view parameter, std::string_view value) {
    Record({std::string(name), AnalyticsEvent::Parameter{std::string(parameter), std::string(value)}});
}

void JsonlAnalytics::Record(std::string_view name, std::string_view parameter, std::int64_t value) {
    Record({std::string(name), AnalyticsEvent::Parameter{std::string(parameter), value}});
}

void JsonlAnalytics::CheckDependencies(std::function<void(Readiness)> onDone) {
    // The callback captures the status and onDone by value and not this object, so it reports the
    // readiness as it was when the check was asked for.
    context_.After(settings_.dependencyCheckSeconds, [status = settings_.readiness, onDone = std::move(onDone)] {
        if (onDone) onDone(status);
    });
}

void JsonlAnalytics::Record(AnalyticsEvent event) {
    if (settings_.readiness != Readiness::Ready) {
        // A client whose dependencies are missing is not ready: it keeps nothing.
        if (!std::exchange(refusalReported_, true)) {
            context_.log.Warning(
                fmt::format("Analytics: the services' dependencies are not available ({}); events are not recorded.",
                            ToString(settings_.readiness)));
        }
        return;
    }
    if (event.name.empty() || (event.parameter && event.parameter->name.empty())) {
        context_.log.Error("Analytics: an event and its parameter need names; the event was dropped.");
        return;
    }
    // Stamped only once the event is accepted, and before the steps below that read it.
    event.time = context_.clock.UtcNow();
    ReportToJournal(event);
    if (!file_.empty()) Append(ToLine(event));
    // Must stay last, since the move empties the event. An event whose file write failed is still
    // kept here.
    if (keepEvents_) events_.push_back(std::move(event));
}

// The run's transcript shows the event without its wall-clock time, so runs repeat.
void JsonlAnalytics::ReportToJournal(const AnalyticsEvent& event) const {
    if (!context_.journal) return;
    context_.journal->Record(journal::kAnalytics, [&](engine::JournalEntry& e) {
        e.Add("name", event.name);
        if (!event.parameter) return;
        e.Add("parameter", event.parameter->name);
        std::visit([&](const auto& v) { e.Add("value", v); }, event.parameter->value);
    });
}

void JsonlAnalytics::Append(const std::string& line) {
    if (!out_ && !Open()) return;
    // The flag is cleared before the write is known to succeed; if it fails, the next Open works
    // it out again from the file itself.
    const std::string text = std::exchange(endLineFirst_, false) ? "\n" + line : line;
    const bool written = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
    // Flushing after every event brings buffered write errors to light here, while the line they
    // belong to is known.
    if (!written || std::fflush(out_) != 0) {
        // Reported before fclose, which may change errno. The failed line is not written again.
        ReportFailure(std::strerror(errno));
        // Reopen next time; Open ends a half-written line first.
        std::fclose(out_);
        // Null makes the next Append call Open, and keeps the destructor from closing the same
        // handle twice.
        out_ = nullptr;
        return;
    }
    if (failing_) {
        failing_ = false;
        context_.log.Warning(fmt::format("Analytics: writing events to {} again.", file_.string()));
    }
}

bool JsonlAnalytics::Open() {
    std::error_code ec;
    // The error code is only there to stop a throw; if the folder is missing, fopen fails and
    // reports it.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode keeps the events of earlier runs.
    out_ = std::fopen(file_.c_str(), "ab");
    if (!out_) {
        ReportFailure(std::strerror(errno));
        return false;
    }
    // A line cut short by an earlier failure must not swallow the next event.
    std::ifstream probe(file_, std::ios::binary | std::ios::ate);
    // A file ending in {"na has 'a' as its last byte, so the next append starts with a newline and
    // only the cut line is lost. An empty file needs none.
    if (probe && probe.tellg() > 0) {
        probe.seekg(-1, std::ios::end);
        char last = '\n';
        endLineFirst_ = probe.get(last) && last != '\n';
    }
    return true;
}

void JsonlAnalytics::ReportFailure(const std::string& why) {
    // A hundred failed events in a row log one error; the first write that succeeds clears the
    // flag in Append.
    if (failing_) return;
    failing_ = true;
    context_.log.Error(fmt::format("Analytics: cannot write events to {} ({}); events are not saved until it works again.",
                                   file_.string(), why));
}

}  // namespace services
