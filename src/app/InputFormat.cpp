/*
 * Converts a recording's start and its player inputs to JSON and back. The writers leave out what
 * is idle or unset, and the readers put the defaults back, so the two sides must agree on keys and
 * on what a missing key means. The readers treat their input as possibly malformed: they check
 * presence, type and range before taking a value, and return the first problem as text. A target
 * may be partly filled when a problem comes back, so use it only after an empty result.
 */
#include "app/InputFormat.h"

#include "app/SteppedClock.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {

nlohmann::json Vec(glm::vec2 v) { return {v.x, v.y}; }
nlohmann::json Vec(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Takes an array of exactly N finite numbers. On failure, out keeps the components read so far.
template <int N>
bool ReadVec(const nlohmann::json& json, glm::vec<N, float>& out) {
    if (!json.is_array() || json.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!json[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = json[static_cast<std::size_t>(i)].get<float>();
        // Checked after the narrowing to float: 1e39 is finite as a double but not as a float, and
        // is refused here.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

}  // namespace

nlohmann::ordered_json StartToJson(const RecordingStart& start) {
    nlohmann::ordered_json json;
    json["recording"] = "sectorclear inputs";
    json["format"] = start.format;
    json["version"] = start.version;
    json["seed"] = start.seed;
    json["scene"] = start.scene;
    json["chapter"] = start.chapter;
    json["level"] = start.level;
    json["clock"] = start.clock;
    json["utcOffset"] = start.utcOffset;
    json["profile"] = start.profile;
    return json;
}

std::string StartFromJson(const nlohmann::json& json, RecordingStart& start) {
    // Here and below, contains comes before each lookup, because [] with a missing key is
    // undefined on a const json.
    if (!json.is_object() || !json.contains("recording") || json["recording"] != "sectorclear inputs")
        return "not a recording of inputs (its first line names none)";
    // The parser stores whole numbers from 0 up as unsigned, so -1 and 1.5 both fail here and the
    // range check needs upper limits only. A json built from a signed int is not marked unsigned,
    // so StartToJson's result has to go through text before it is read here.
    const auto number = [&](const char* key) { return json.contains(key) && json[key].is_number_unsigned(); };
    if (!number("format") || !number("seed") || !number("chapter") || !number("level") || !json.contains("version") ||
        !json["version"].is_string() || !json.contains("scene") || !json["scene"].is_string())
        return "its first line lacks the format, version, seed, scene, chapter or level";
    // Comes before the reads as int, so a huge number is refused rather than narrowed. Chapter 2
    // and level 99 still pass.
    if (json["format"] > 1000 || json["chapter"] > 2 || json["level"] > 99)
        return "its first line holds a format, chapter or level out of range";
    start.format = json["format"].get<int>();
    start.version = json["version"].get<std::string>();
    start.seed = json["seed"].get<std::uint64_t>();
    start.scene = json["scene"].get<std::string>();
    start.chapter = json["chapter"].get<int>();
    start.level = json["level"].get<int>();
    // Signed integers are accepted because offsets west of UTC are negative: -18000, five hours
    // behind, passes, as does a full day either way.
    if (!json.contains("clock") || !json["clock"].is_number_integer() || !json.contains("utcOffset") ||
        !json["utcOffset"].is_number_integer() || std::llabs(json["utcOffset"].get<std::int64_t>()) > 24 * 3600)
        return "its first line lacks the clock or the time zone it was recorded at";
    start.clock = json["clock"].get<std::int64_t>();
    if (start.clock < 0 || start.clock > SteppedClock::kLatestSeconds)
        return "its first line holds a clock before 1970 or from 2200 on, which no run starts at";
    start.utcOffset = json["utcOffset"].get<std::int64_t>();
    // start.profile is left as the caller had it.
    if (start.format < 2) return {};  // older recordings: Mismatch names their format
    // Exactly 16 lowercase hex digits: "00ff00ff00ff00ff" passes, the same in capitals does not.
    // The type test comes first, since get throws on a value that is not a string.
    if (!json.contains("profile") || !json["profile"].is_string() || json["profile"].get<std::string>().size() != 16 ||
        json["profile"].get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos)
        return "its first line lacks the fingerprint of the profile it was recorded from";
    start.profile = json["profile"].get<std::string>();
    return {};
}

// Move and look are always written, the rest only when set. Walking forward while firing gives
// {"move":[0.0,1.0],"look":[0.0,0.0],"fire":true}. A negative weaponNumber means no weapon key.
nlohmann::ordered_json InputToJson(const kit::InputState& state) {
    nlohmann::ordered_json json;
    json["move"] = Vec(state.move);
    json["look"] = Vec(state.look);
    if (state.aimAt) json["aimAt"] = Vec(*state.aimAt);
    if (state.fire) json["fire"] = true;
    if (state.aim) json["aim"] = true;
    if (state.block) json["block"] = true;
    if (state.grenade) json["grenade"] = true;
    if (state.reload) json["reload"] = true;
    if (state.weaponNumber >= 0) json["weapon"] = state.weaponNumber;
    return json;
}

std::string InputFromJson(const nlohmann::json& json, kit::InputState& state) {
    if (!json.is_object()) return "a player input is not an object";
    // Clears what the caller held, so a key left out reads as its default and not as the previous
    // input's value.
    state = {};
    if (!json.contains("move") || !ReadVec(json["move"], state.move)) return "a player input's \"move\" is not two numbers";
    if (!json.contains("look") || !ReadVec(json["look"], state.look)) return "a player input's \"look\" is not two numbers";
    if (json.contains("aimAt")) {
        // Read into a local first, so a malformed point never reaches state.aimAt.
        glm::vec3 at{0};
        if (!ReadVec(json["aimAt"], at)) return "a player input's \"aimAt\" is not three numbers";
        state.aimAt = at;
    }
    // Types are checked ahead of the value calls below, which fall back to false for a missing key
    // but throw for one of the wrong type.
    for (const char* key : {"fire", "aim", "block", "grenade", "reload"}) {
        if (json.contains(key) && !json[key].is_boolean())
            return std::string("a player input's \"") + key + "\" is not true or false";
    }
    state.fire = json.value("fire", false);
    state.aim = json.value("aim", false);
    state.block = json.value("block", false);
    state.grenade = json.value("grenade", false);
    state.reload = json.value("reload", false);
    if (json.contains("weapon")) {
        // No weapon choice is expressed by leaving the key out, so -1 is refused; 0 to 99 pass.
        if (!json["weapon"].is_number_integer() || json["weapon"].get<std::int64_t>() < 0 ||
            json["weapon"].get<std::int64_t>() > 99)
            return "a player input's \"weapon\" is not a weapon number";
        state.weaponNumber = json["weapon"].get<int>();
    }
    return {};
}

// Compares floats exactly, so the smallest change counts as a new input. A field added to
// InputState belongs here and in both conversions: left out here, a change in it alone would not
// be recorded.
bool SameInput(const kit::InputState& a, const kit::InputState& b) {
    return a.move == b.move && a.look == b.look && a.aimAt == b.aimAt && a.fire == b.fire && a.aim == b.aim &&
           a.block == b.block && a.grenade == b.grenade && a.reload == b.reload && a.weaponNumber == b.weaponNumber;
}

}  // namespace app
