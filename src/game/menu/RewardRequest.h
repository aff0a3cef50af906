#pragma once

#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace game {

// One rewarded video asked for by a panel. The facade's reward hook reaches every grant
// bound to it, asked for or not; a panel grants only against a request of its own, and
// only once per request.
class RewardRequest {
public:
    // Asks the ads facade for a video; false (with a log line) when there is no facade.
    bool Ask(engine::Log& log, std::string_view forWhat);
    // True once for each request: the reward that answers it.
    bool Take(engine::Log& log, std::string_view forWhat);
    void Forget() { pending_ = false; }
    bool pending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace game
