// Feeds any bytes to the scenario reader as a scenario file. It must either give steps or
// refuse with "FILE:LINE: what is wrong", naming a line that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Scenario.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzing::AsText(data, size));
    std::string error;
    const auto scenario = app::Scenario::Parse(text, "fuzz.scenario", error);
    if (!scenario) {
        if (error.rfind("fuzz.scenario:", 0) != 0) std::abort();
        return 0;
    }
    for (const app::ScenarioStep& step : scenario->steps) {
        if (step.line < 1 || step.verb.empty()) std::abort();
    }
    return 0;
}
