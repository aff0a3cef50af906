/*
 * Puts tap outcomes into words. Describe adds the detail that fits the outcome: the path of the
 * object that took the tap, the path asked for, or the point.
 */
#include "engine/ui/TapResult.h"

#include <fmt/format.h>

namespace engine {

const char* ToString(TapOutcome outcome) {
    switch (outcome) {
        case TapOutcome::Pressed:
            return "pressed";
        case TapOutcome::Toggled:
            return "toggled";
        case TapOutcome::NotInteractable:
            return "not interactable";
        case TapOutcome::Blocked:
            return "blocked";
        case TapOutcome::Missed:
            return "missed";
        case TapOutcome::NotFound:
            return "not found";
        case TapOutcome::Inactive:
            return "inactive";
        case TapOutcome::NotOnScreen:
            return "not on screen";
        case TapOutcome::Covered:
            return "covered";
    }
    // Reached only by a value outside the enumerators; leaving out a default label lets compilers
    // warn when a new outcome is not handled.
    return "unknown";
}

std::string TapResult::Describe() const {
    // A miss has no element, so the path is read only when one is set.
    const std::string where = element ? element->path() : std::string();
    switch (outcome) {
        case TapOutcome::Pressed:
        case TapOutcome::Toggled:
        case TapOutcome::NotInteractable:
            return fmt::format("{} {}", ToString(outcome), where);
        case TapOutcome::Blocked:
            return fmt::format("blocked by {}", where);
        case TapOutcome::Missed:
            // The g format drops trailing zeros: 640 and 360.5 print as "missed at (640, 360.5)".
            return fmt::format("missed at ({:g}, {:g})", point.x, point.y);
        case TapOutcome::Covered:
            // Only path taps carry a path; a tap by point falls back to its coordinates.
            return path.empty() ? fmt::format("covered at ({:g}, {:g})", point.x, point.y) : "covered " + path;
        case TapOutcome::NotFound:
        case TapOutcome::Inactive:
        case TapOutcome::NotOnScreen:
            return fmt::format("{} {}", ToString(outcome), path);
    }
    return ToString(outcome);
}

}  // namespace engine
