#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsClient.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/config/ServicesConfig.h"
#include "services/core/LocalServiceContext.h"

namespace services {

// Analytics kept on this machine: each event is appended as one JSON object per line
// ({"name", "params", "time"}) to events.jsonl in the data folder and flushed at once,
// so a killed process loses at most the line being written. Events are also kept in
// memory for tests. A write that fails (full disk, folder gone) is reported to the log
// once per outage and never stops the game. When the services' dependencies are not
// available (the answer of the dependency check) no event is recorded at all.
class JsonlAnalytics final : public AnalyticsClient {
public:
    static constexpr const char* kFileName = "events.jsonl";

    // An empty `dataDir` keeps events in memory only.
    JsonlAnalytics(LocalServiceContext context, AnalyticsSettings settings, std::filesystem::path dataDir);
    ~JsonlAnalytics() override;

    void Record(std::string_view name) override;
    void Record(std::string_view name, std::string_view parameter, std::string_view value) override;
    void Record(std::string_view name, std::string_view parameter, std::int64_t value) override;
    void CheckDependencies(std::function<void(Readiness)> onDone) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // Long soak runs keep none in memory.
    void SetKeepEvents(bool keep) { keepEvents_ = keep; }
    const std::filesystem::path& file() const { return file_; }

private:
    void Record(AnalyticsEvent event);
    void ReportToJournal(const AnalyticsEvent& event) const;
    void Append(const std::string& line);
    bool Open();
    void ReportFailure(const std::string& why);

    LocalServiceContext context_;
    AnalyticsSettings settings_;
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failing_ = false;
    bool endLineFirst_ = false;
    bool keepEvents_ = true;
    bool refusalReported_ = false;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace services
