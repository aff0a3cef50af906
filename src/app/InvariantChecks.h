#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Journal.h"

namespace engine {
class Engine;
}

namespace app {

// Rules every run of the game keeps, checked on its events as they happen:
// - supplies (grenades, ammunition refills, health kits) are never below 0 at a frame's end;
// - a level's best stars never go down;
// - the cash is the starting cash plus every credit minus every purchase;
// - a rewarded ad grants at most once per completed view;
// - a level start has at most one result, and no result comes without a start.
class InvariantChecks {
public:
    explicit InvariantChecks(engine::Engine& engine);
    ~InvariantChecks();
    InvariantChecks(const InvariantChecks&) = delete;
    InvariantChecks& operator=(const InvariantChecks&) = delete;

    // Closes the run (the cash rule is checked here) and returns every broken rule, one a line.
    const std::vector<std::string>& Finish();
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void Hear(const engine::JournalEntry& entry);
    void HearProfile(const engine::JournalEntry& entry);
    void EndFrame();
    void Break(const std::string& why);

    engine::Engine& engine_;
    engine::Subscription listener_;
    std::int64_t frame_ = -1;
    std::map<std::string, std::int64_t> supplies_;  // written this frame, by key
    std::int64_t startingCash_ = 0;
    std::int64_t credits_ = 0;
    std::int64_t purchases_ = 0;
    std::int64_t completedViews_ = 0;
    std::int64_t grants_ = 0;
    bool levelOpen_ = false;  // a level has started and has no result yet
    bool finished_ = false;
    std::vector<std::string> problems_;
};

}  // namespace app
