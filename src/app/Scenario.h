#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

class HeadlessRunner;
class SteppedClock;
struct HeadlessOptions;

// A scripted run, one step a line:
//   tap PATH                 taps an object by its path, through the same hit test as a click
//   wait SECONDS             runs that long
//   frames N                 runs N frames
//   expect active PATH       the object is there and active
//   expect profile KEY VALUE the profile holds VALUE (a whole number or text) under KEY
//   expect log TEXT          a log line so far holds TEXT
//   expect event NAME        an event of that kind has happened so far ("level complete")
//   walk SECONDS             pushes the character in play straight ahead for SECONDS of game
//                            time, through its inputs; from then on it stands still, firing
//                            at nothing, so enemies that see it bring it down
//   set profile KEY VALUE    writes the profile
//   ads fail NETWORK         "primary" or "second": every later load and show of it fails
//   level N                  opens level N (1-based) of the chosen chapter's gameplay scene
//   clock HOURS              moves the device's wall clock on by HOURS (the next day's reward)
// Blank lines and lines starting with '#' are skipped.
struct ScenarioStep {
    int line = 0;
    std::string verb;                // "tap", "wait", "walk", "frames", "expect", "set", "ads", "level", "clock"
    std::vector<std::string> words;  // what follows the verb; the last one takes the rest of the line
    std::string text;                // the line as written, for messages
};

struct Scenario {
    std::string file;
    std::vector<ScenarioStep> steps;

    // Every problem is "FILE:LINE: what is wrong"; nothing runs when one is found.
    static std::optional<Scenario> Parse(const std::string& text, const std::string& file, std::string& error);
    static std::optional<Scenario> Load(const std::filesystem::path& file, std::string& error);
};

// Starts the runner and runs the steps. Prints each failed expectation as "FILE:LINE: ..."
// and returns 0 only when every expectation held (or the runner's status when it could not start).
// `clock` is the run's wall clock, for "clock" steps; without one they fail.
int RunScenario(const Scenario& scenario, HeadlessRunner& runner, const HeadlessOptions& start, engine::Engine& engine,
                std::ostream& out, SteppedClock* clock = nullptr);

}  // namespace app
