/*
 * Turns an attempt's figures into one line of JSON and back, with one field list serving both
 * directions.
 */
#include "app/balance/AttemptResult.h"

#include <nlohmann/json.hpp>

namespace app {

// The one list of the fields, both ways.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AttemptResult, chapter, level, skill, seed, won, finished, seconds, starLimit, damage, deaths,
                                   revives, stars)

std::string AttemptResult::ToJson() const { return nlohmann::json(*this).dump(); }

std::optional<AttemptResult> AttemptResult::Parse(const std::string& line, std::string& problem) {
    // With exceptions off, bad syntax gives a discarded value; the try below catches a missing
    // field or a wrong type.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    try {
        return json.get<AttemptResult>();
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

}  // namespace app
