#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/DebugCheck.h"

namespace testing_support {

// While it lives, failed engine checks are recorded instead of ending the test program,
// so a test sees a check fail and then what the code did instead.
class FailedChecks {
public:
    FailedChecks() { previous_ = engine::SetDebugCheckHandler(&Record); }
    ~FailedChecks() {
        engine::SetDebugCheckHandler(previous_);
        std::lock_guard lock(mutex_);
        messages_.clear();
    }
    FailedChecks(const FailedChecks&) = delete;
    FailedChecks& operator=(const FailedChecks&) = delete;

    // The messages since the last call.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    // Checks may fail on the thread that broke the rule.
    static void Record(const engine::DebugCheckFailure& failure) {
        std::lock_guard lock(mutex_);
        messages_.push_back(failure.message);
    }

    static inline std::mutex mutex_;
    static inline std::vector<std::string> messages_;
    engine::DebugCheckHandler previous_ = nullptr;
};

}  // namespace testing_support
