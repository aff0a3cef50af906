#pragma once

#include <optional>
#include <string>

namespace app {

// What one headless attempt at one level came to, as the balance table counts it: won or
// not, how long the level took against its third-star limit, the damage the player took,
// how often it went down and was revived, and the stars.
struct AttemptResult {
    int chapter = 0;  // 1-based, as on the command line
    int level = 0;    // 1-based
    std::string skill;
    int seed = 0;
    bool won = false;
    bool finished = false;  // a result came (won or lost); false: the run hung or ran out of time
    double seconds = 0;     // play time when the result came (the level controller's clock)
    int starLimit = 0;      // the level's third-star limit, seconds
    double damage = 0;      // health the player lost
    int deaths = 0;         // times its health reached 0
    int revives = 0;        // revive offers taken
    int stars = 0;          // 0 when not won

    // One JSON object on one line; Parse reads it back (none with the reason when it is not one).
    std::string ToJson() const;
    static std::optional<AttemptResult> Parse(const std::string& line, std::string& problem);
};

}  // namespace app
