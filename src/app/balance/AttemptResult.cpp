#include "app/balance/AttemptResult.h"

#include <nlohmann/json.hpp>

namespace app {

std::string AttemptResult::ToJson() const {
    nlohmann::ordered_json json;
    json["chapter"] = chapter;
    json["level"] = level;
    json["skill"] = skill;
    json["seed"] = seed;
    json["won"] = won;
    json["finished"] = finished;
    json["seconds"] = seconds;
    json["starLimit"] = starLimit;
    json["damage"] = damage;
    json["deaths"] = deaths;
    json["revives"] = revives;
    json["stars"] = stars;
    return json.dump();
}

std::optional<AttemptResult> AttemptResult::Parse(const std::string& line, std::string& problem) {
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    AttemptResult r;
    try {
        r.chapter = json.at("chapter").get<int>();
        r.level = json.at("level").get<int>();
        r.skill = json.at("skill").get<std::string>();
        r.seed = json.at("seed").get<int>();
        r.won = json.at("won").get<bool>();
        r.finished = json.at("finished").get<bool>();
        r.seconds = json.at("seconds").get<double>();
        r.starLimit = json.at("starLimit").get<int>();
        r.damage = json.at("damage").get<double>();
        r.deaths = json.at("deaths").get<int>();
        r.revives = json.at("revives").get<int>();
        r.stars = json.at("stars").get<int>();
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
    return r;
}

}  // namespace app
