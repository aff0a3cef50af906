#include "app/Scenario.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/JournalKinds.h"
#include "app/ScenarioHands.h"
#include "app/bot/PlayerSeat.h"
#include "app/SteppedClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/ui/UiInput.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterInput.h"
#include "services/Services.h"
#include "services/primary/local/LocalPrimaryAdNetwork.h"
#include "services/second/local/LocalSecondAdNetwork.h"

namespace app {

namespace {

// Long enough for any story the game tells, short enough that a typo cannot hang a run.
constexpr double kMaxWaitSeconds = 24 * 3600.0;
constexpr std::int64_t kMaxFrames = std::int64_t{1} << 32;
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;  // a step is a word and a path or a text
constexpr double kMaxClockHours = 24 * 366.0;

// Carriage returns count as blanks because Load reads in binary mode, so a script with CRLF line
// ends would otherwise keep one at the end of its last word. Text of nothing but blanks gives an
// empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The next word, and the rest of the line after it.
std::pair<std::string, std::string> SplitWord(const std::string& text) {
    // Expects trimmed text: a leading blank would make the first word empty. The rest comes back
    // trimmed, so "log  level done" gives "log" and "level done", and is empty when there is only
    // one word.
    const auto space = text.find_first_of(" \t");
    if (space == std::string::npos) return {text, {}};
    return {text.substr(0, space), Trim(text.substr(space))};
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "5s", which from_chars alone would read as 5.
    // The finite check is needed because from_chars also accepts "inf" and "nan", and a NaN would
    // slip through range tests written with < and >.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes decimal digits with an optional minus sign. "3.0" is refused because parsing stops at the
// point, and a number too large for 64 bits is refused through the error code.
std::optional<std::int64_t> Whole(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// How many words each verb takes (after "expect", "set" and "ads" their own second word),
// the last taking the rest of the line.
std::string CheckStep(ScenarioStep& step) {
    // The last word is tested for emptiness as well as the count, since Words can hand back an
    // empty last entry when the script leaves it out.
    const auto need = [&](std::size_t count, const char* shape) -> std::string {
        if (step.words.size() != count || (count > 0 && step.words.back().empty()))
            return fmt::format("\"{}\" takes {}", step.verb, shape);
        return {};
    };
    if (step.verb == "tap") return need(1, "an object path");
    if (step.verb == "wait" || step.verb == "walk") {
        // The count has to be checked first: with no argument the word list is empty and words[0]
        // below would be out of bounds.
        if (auto problem = need(1, "a number of seconds"); !problem.empty()) return problem;
        const auto s = Number(step.words[0]);
        // Zero is allowed here and runs no frames, whereas "frames" starts at 1 and "clock" must
        // be more than 0.
        if (!s || *s < 0 || *s > kMaxWaitSeconds)
            return fmt::format("{} takes seconds from 0 to {}, got \"{}\"", step.verb, kMaxWaitSeconds, step.words[0]);
        return {};
    }
    if (step.verb == "frames") {
        if (auto problem = need(1, "a number of frames"); !problem.empty()) return problem;
        const auto n = Whole(step.words[0]);
        if (!n || *n < 1 || *n > kMaxFrames)
            return fmt::format("frames takes a whole number from 1 to {}, got \"{}\"", kMaxFrames, step.words[0]);
        return {};
    }
    if (step.verb == "level") {
        if (auto problem = need(1, "a level number"); !problem.empty()) return problem;
        const auto n = Whole(step.words[0]);
        if (!n || *n < 1 || *n > 99) return "level takes a level number from 1 to 99, got \"" + step.words[0] + "\"";
        return {};
    }
    if (step.verb == "clock") {
        if (auto problem = need(1, "a number of hours"); !problem.empty()) return problem;
        const auto hours = Number(step.words[0]);
        if (!hours || *hours <= 0 || *hours > kMaxClockHours)
            return fmt::format("clock takes hours from more than 0 to {}, got \"{}\"", kMaxClockHours, step.words[0]);
        return {};
    }
    if (step.verb == "expect") {
        if (step.words.empty()) return "\"expect\" takes active, profile, log or event";
        const std::string& what = step.words[0];
        if (what == "active" || what == "log" || what == "event") {
            if (step.words.size() != 2 || step.words[1].empty())
                return fmt::format("\"expect {}\" takes one more word or text", what);
            return {};
        }
        if (what == "profile") {
            // Testing the value is enough to catch a missing key too, because Words can only find
            // a value after a key.
            if (step.words.size() != 3 || step.words[2].empty()) return "\"expect profile\" takes a key and a value";
            return {};
        }
        return "\"expect\" takes active, profile, log or event, got \"" + what + "\"";
    }
    if (step.verb == "set") {
        if (step.words.size() != 3 || step.words[0] != "profile" || step.words[2].empty())
            return "\"set\" takes \"profile KEY VALUE\"";
        return {};
    }
    if (step.verb == "ads") {
        if (step.words.size() != 2 || step.words[0] != "fail" || (step.words[1] != "primary" && step.words[1] != "second"))
            return "\"ads\" takes \"fail primary\" or \"fail second\"";
        return {};
    }
    return "unknown step \"" + step.verb + "\" (tap, wait, walk, frames, expect, set, ads, level, clock)";
}

// Splits what follows the verb: "expect profile KEY VALUE" keeps VALUE whole, "expect log
// TEXT" keeps TEXT whole, "tap PATH" keeps the path (it may hold spaces).
std::vector<std::string> Words(const std::string& verb, const std::string& rest) {
    // No words at all, rather than one empty word, so CheckStep must test the count before it
    // looks at any of them.
    if (rest.empty()) return {};
    if (verb == "tap" || verb == "wait" || verb == "walk" || verb == "frames" || verb == "level" || verb == "clock")
        return {rest};
    auto [first, after] = SplitWord(rest);
    // Yields two entries even when the second is empty: "expect log" becomes {"log", ""}, which
    // CheckStep then turns down with the message for that form.
    if (verb == "expect" && (first == "active" || first == "log" || first == "event")) return {first, after};
    if ((verb == "expect" && first == "profile") || verb == "set") {
        auto [key, value] = SplitWord(after);
        return {first, key, value};
    }
    // Reached by "ads", by unknown verbs and by "expect" with an unknown subject. Leftover text is
    // kept as a third word so that "ads fail primary now" is refused by its count instead of
    // having its tail dropped.
    auto [second, tail] = SplitWord(after);
    std::vector<std::string> words{first};
    if (!second.empty()) words.push_back(second);
    if (!tail.empty()) words.push_back(tail);
    return words;
}

}  // namespace

std::optional<Scenario> Scenario::Parse(const std::string& text, const std::string& file, std::string& error) {
    Scenario scenario;
    scenario.file = file;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        if (raw.size() > kMaxLineBytes) {
            error = fmt::format("{}:{}: longer than {} bytes; not a step", file, number, kMaxLineBytes);
            return std::nullopt;
        }
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScenarioStep step;
        step.line = number;
        step.text = line;
        auto [verb, rest] = SplitWord(line);
        step.verb = verb;
        step.words = Words(verb, rest);
        if (std::string problem = CheckStep(step); !problem.empty()) {
            error = fmt::format("{}:{}: {}", file, number, problem);
            return std::nullopt;
        }
        scenario.steps.push_back(std::move(step));
    }
    return scenario;
}

std::optional<Scenario> Scenario::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string text;
    // Room for one byte over the limit tells a script of exactly the limit, which passes, from a
    // longer one, without reading the rest of a huge file.
    text.resize(kMaxScriptBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short file makes read() set the fail bit, which is expected here; gcount() says how many
    // bytes really arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = fmt::format("{}: longer than {} bytes; not a scenario", file.string(), kMaxScriptBytes);
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

namespace {

// What a scenario can ask about: the events and log lines of the run so far.
class Witness {
public:
    explicit Witness(engine::Engine& engine)
        : listener_(engine.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) {
              if (e.kind == journal::kLog) {
                  logLines_.push_back(e.Text("text"));
              } else {
                  kinds_.emplace_back(e.kind.name());
              }
          })) {}

    // Matches a fragment anywhere in a line, case included. Lines are never used up, so one line
    // can satisfy several steps, and one from long before the step still counts.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : logLines_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    // Unlike log text, the kind must match in full.
    bool Happened(const std::string& kind) const {
        for (const std::string& k : kinds_) {
            if (k == kind) return true;
        }
        return false;
    }

private:
    std::vector<std::string> logLines_;
    std::vector<std::string> kinds_;
    engine::Subscription listener_;  // last: it hears into the lists above
};

void RunFrames(HeadlessRunner& runner, std::int64_t frames) {
    for (std::int64_t i = 0; i < frames && !runner.Stopped(); ++i) runner.Frame();
}

// Sixty frames to the second, rounded to the nearest: 0.5 gives 30, 0.01 gives 1 and 0.005 gives
// 0. The longest wait, 86400 seconds, comes to 5184000 frames.
std::int64_t FramesFor(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 60.0)); }

// An object by path, whether active or not: "expect active" says which of the two it is.
engine::SceneObject* FindAnyByPath(engine::Engine& engine, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : engine.roots()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // A miss does not end the search, since another root may carry the same name and hold the
        // rest of the path.
        if (engine::SceneObject* found = root->FindByPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Why an expectation failed; empty when it held.
std::string Expect(const ScenarioStep& step, engine::Engine& engine, const Witness& witness) {
    // Words are read by index on the strength of CheckStep; whatever is not active, log or event
    // must therefore be "profile" with a key and a value.
    const std::string& what = step.words[0];
    if (what == "active") {
        engine::SceneObject* object = FindAnyByPath(engine, step.words[1]);
        if (!object) return "no object " + step.words[1];
        return object->live() ? std::string() : step.words[1] + " is not active";
    }
    if (what == "log") return witness.Logged(step.words[1]) ? std::string() : "no log line holds \"" + step.words[1] + "\"";
    if (what == "event") return witness.Happened(step.words[1]) ? std::string() : "no \"" + step.words[1] + "\" event";
    const std::string& key = step.words[1];
    const std::string& value = step.words[2];
    engine::SettingsStore& store = engine.settings();
    // Asked first because GetInt falls back to 0 below: without it, "expect profile KEY 0" would
    // hold for a key that was never stored.
    if (!store.HasKey(key)) return "the profile has no " + key;
    // The form of the expected value picks the comparison: "5" is compared as a number with
    // GetInt, "5.5" or "easy" as text with GetString.
    if (const auto number = Whole(value)) {
        const std::int32_t held = store.GetInt(key, 0);
        return held == *number ? std::string() : fmt::format("profile {} is {}, not {}", key, held, value);
    }
    const std::string held = store.GetString(key);
    return held == value ? std::string() : fmt::format("profile {} is \"{}\", not \"{}\"", key, held, value);
}

void OpenLevel(engine::Engine& engine, int level) {
    game::PlayerProfile profile(engine.settings());
    // Scripts count levels from 1 and the profile from 0, so "level 1" stores 0. The chapter is
    // read after this, from the updated profile, and is likewise shifted by one: chapter 0 loads
    // "GameplayChapter01".
    profile.SetLevelNo(level - 1);
    engine.scenes().Load(fmt::format("GameplayChapter{:02}", profile.Chapter() + 1));
}

// One script being played: the steps that move the game, those that change its world,
// the expectations. A step that fails is reported by its line as it fails.
class ScenarioPlay {
public:
    ScenarioPlay(const Scenario& scenario, HeadlessRunner& runner, engine::Engine& engine, std::ostream& out, SteppedClock* clock)
        : scenario_(scenario), runner_(runner), engine_(engine), out_(out), clock_(clock), witness_(engine) {}

    void Perform(const ScenarioStep& step) {
        step_ = &step;
        if (step.verb == "expect") {
            Fail(Expect(step, engine_, witness_));
        } else if (step.verb == "set" || step.verb == "ads" || step.verb == "clock") {
            Fail(Arrange(step));
        } else {
            Act(step);
        }
    }
    int failures() const { return failures_; }

private:
    void Fail(const std::string& why) {
        if (why.empty()) return;
        out_ << fmt::format("{}:{}: {}: {}\n", scenario_.file, step_->line, step_->text, why);
        ++failures_;
    }

    // Taps, waits, walks and level starts: the game moves on.
    void Act(const ScenarioStep& step) {
        if (step.verb == "tap") {
            const engine::TapResult tap = engine_.System<engine::UiInput>().TapPath(step.words[0]);
            if (!tap.acted()) Fail("the tap did nothing (" + tap.Describe() + ")");
            runner_.Frame();
        } else if (step.verb == "wait") {
            RunFrames(runner_, FramesFor(*Number(step.words[0])));
        } else if (step.verb == "walk") {
            Walk(*Number(step.words[0]));
        } else if (step.verb == "frames") {
            RunFrames(runner_, *Whole(step.words[0]));
        } else if (step.verb == "level") {
            OpenLevel(engine_, static_cast<int>(*Whole(step.words[0])));
            runner_.Frame();
        }
    }

    // The character in play takes the scenario's hands and keeps them: after the walk it
    // stands where it got to.
    void Walk(double seconds) {
        kit::CharacterInput* seat = PlayerSeat();
        if (!seat) return Fail("no character in play to walk");
        if (seat->source() != hands_.get()) seat->SetSource(hands_);
        hands_->WalkUntil(engine_.time().gameTime() + seconds);
        RunFrames(runner_, FramesFor(seconds));
    }

    // Profile values, failing ad networks and the clock: the world the game sees.
    std::string Arrange(const ScenarioStep& step) {
        if (step.verb == "set") {
            const std::string& key = step.words[1];
            const std::string& value = step.words[2];
            if (const auto number = Whole(value); number && *number >= INT32_MIN && *number <= INT32_MAX) {
                engine_.settings().SetInt(key, static_cast<std::int32_t>(*number));
            } else {
                engine_.settings().SetString(key, value);
            }
        } else if (step.verb == "ads") {
            services::Services& ads = engine_.System<services::Services>();
            if (step.words[1] == "primary") {
                ads.localPrimary().SetFailureRates(services::FailureRates::Everything());
            } else {
                ads.localSecond().SetFailureRates(services::FailureRates::Everything());
            }
        } else if (step.verb == "clock") {
            if (!clock_) return "this run's clock is the machine's own and cannot be moved";
            if (!clock_->Advance(std::chrono::seconds(std::llround(*Number(step.words[0]) * 3600.0))))
                return "the clock would pass the start of 2200, the last date a run may reach";
        }
        return {};
    }

    const Scenario& scenario_;
    HeadlessRunner& runner_;
    engine::Engine& engine_;
    std::ostream& out_;
    SteppedClock* clock_;
    Witness witness_;
    std::shared_ptr<ScenarioHands> hands_ = std::make_shared<ScenarioHands>();
    const ScenarioStep* step_ = nullptr;
    int failures_ = 0;
};

}  // namespace

int RunScenario(const Scenario& scenario, HeadlessRunner& runner, const HeadlessOptions& start, engine::Engine& engine,
                std::ostream& out, SteppedClock* clock) {
    ScenarioPlay play(scenario, runner, engine, out, clock);
    if (const int status = runner.Start(start); status != 0) return status;
    for (const ScenarioStep& step : scenario.steps) {
        if (runner.Stopped()) break;
        play.Perform(step);
    }
    out << fmt::format("{}: {} step{}, {} failed\n", scenario.file, scenario.steps.size(), scenario.steps.size() == 1 ? "" : "s",
                       play.failures());
    return play.failures() == 0 ? 0 : 1;
}

}  // namespace app
