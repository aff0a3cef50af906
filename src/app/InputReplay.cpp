/*
 * Turns a recording of JSON lines into a start record and two lists ordered by frame, taps and
 * player states, then plays them back by frame number. Load parses line by line and gives up at
 * the first bad one, and Mismatch compares the start with that of the run about to replay it.
 * After Attach, BeforeFrame queues the taps that are due and puts a source on the player's
 * character, which calls back into PlayerAt when it is read. Taps and player states each have a
 * cursor that only moves forward, so frames must be asked for in rising order.
 */
#include "app/InputReplay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "app/InputFormat.h"
#include "app/ProfileFingerprint.h"
#include "app/bot/PlayerSeat.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiInput.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/InputSource.h"

namespace app {

namespace {

// A recording of a four-hour playthrough is a few tens of megabytes; far beyond that is
// not one of ours.
constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{1} << 30;
// Its lines are a few hundred bytes: a longer one is refused where it starts, not read whole.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// Frames beyond what any run reaches (--frames stops there too).
constexpr std::int64_t kMaxFrame = std::int64_t{1} << 40;

enum class Line { Read, End, TooLong };

// The next line without its newline, at most `max` bytes of it.
Line NextLine(std::istream& in, std::string& line, std::size_t max) {
    // Two bytes beyond the limit leave room for one character too many and the terminator. With a
    // limit of 4, a line of 5 characters still fits and is caught by its length below, while one
    // of 6 fails in getline itself.
    line.resize(max + 2);
    in.getline(line.data(), static_cast<std::streamsize>(line.size()));
    if (in.fail() && !in.eof()) return Line::TooLong;  // filled the buffer without an end of line
    const auto got = static_cast<std::size_t>(in.gcount());
    // At the end of the file getline takes nothing and sets both the fail and the end bits, which
    // is why the test above lets a failure with the end bit through to here.
    if (got == 0 && in.eof()) return Line::End;
    // A last line without a newline ends at the end of the file, so every character counted
    // belongs to it. An empty line counts 1 for its newline and gives length 0; it is returned as
    // Read and later refused as not JSON.
    const std::size_t length = in.eof() ? got : got - 1;  // the newline was taken, not stored
    if (length > max) return Line::TooLong;
    line.resize(length);
    // The end bit stays set, so the call after an unterminated last line takes nothing and returns
    // End.
    in.clear(in.rdstate() & std::ios::eofbit);
    return Line::Read;
}

// Holds plain references: a character that shares ownership of this source does not keep the
// replay or the engine alive, so both must outlive its reads.
class ReplaySource final : public kit::InputSource {
public:
    ReplaySource(InputReplay& replay, engine::Engine& engine) : replay_(replay), engine_(engine) {}
    kit::InputState Read(kit::CharacterMotor&) override { return replay_.PlayerAt(engine_.time().frame()); }

private:
    InputReplay& replay_;
    engine::Engine& engine_;
};

// One line of the file after the start; empty when it was taken.
std::string ReadLine(const nlohmann::json& line, std::vector<InputReplay::Tap>& taps,
                     std::vector<InputReplay::PlayerInput>& player, std::optional<std::int64_t>& end) {
    if (!line.is_object()) return "not a JSON object";
    const auto frameNumber = [](const nlohmann::json& value) {
        // The unsigned test comes first and refuses negative and fractional numbers (-1, 3.0); the
        // upper bound then makes the conversion to a signed 64-bit number exact.
        return value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxFrame);
    };
    // Tested before "frame", because the end line needs no frame of its own.
    if (line.contains("end")) {
        if (!frameNumber(line["end"])) return fmt::format("\"end\" is not a number of frames from 0 to {}", kMaxFrame);
        end = line["end"].get<std::int64_t>();
        return {};
    }
    if (!line.contains("frame") || !frameNumber(line["frame"])) return fmt::format("no \"frame\" number from 0 to {}", kMaxFrame);
    const std::int64_t frame = line["frame"].get<std::int64_t>();
    // The order holds across both lists: after a tap at frame 10, a player input at frame 9 is
    // refused, while one at 10 is taken. The forward-only cursors of BeforeFrame and PlayerAt rely
    // on it.
    const std::int64_t last = std::max(taps.empty() ? 0 : taps.back().frame, player.empty() ? 0 : player.back().frame);
    if (frame < last) return fmt::format("frame {} comes after frame {}", frame, last);
    if (line.contains("tap")) {
        const nlohmann::json& at = line["tap"];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) return "\"tap\" is not two numbers";
        taps.push_back({frame, {at[0].get<float>(), at[1].get<float>()}});
        return {};
    }
    if (line.contains("player")) {
        kit::InputState state;
        if (std::string problem = InputFromJson(line["player"], state); !problem.empty()) return problem;
        player.push_back({frame, state});
        return {};
    }
    return "neither a tap, a player input nor the end";
}

}  // namespace

std::unique_ptr<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        problem = file.string() + ": cannot be read";
        return nullptr;
    }
    if (size > kMaxRecordingBytes) {
        problem = fmt::format("{}: larger than {} bytes; not a recording", file.string(), kMaxRecordingBytes);
        return nullptr;
    }
    auto replay = std::make_unique<InputReplay>();
    std::string text;
    int number = 0;
    // Lines are numbered from 1 as they are read, blank ones included, so the number in a problem
    // matches the file.
    for (Line read; (read = NextLine(in, text, kMaxLineBytes)) != Line::End;) {
        ++number;
        const auto fail = [&](const std::string& why) {
            problem = fmt::format("{}:{}: {}", file.string(), number, why);
            return nullptr;
        };
        if (read == Line::TooLong) return fail(fmt::format("longer than {} bytes; not a line of a recording", kMaxLineBytes));
        // With exceptions turned off, bad JSON comes back as a discarded value, which becomes a
        // problem with its line number.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded()) return fail("not JSON");
        if (number == 1) {
            if (std::string why = StartFromJson(line, replay->start_); !why.empty()) return fail(why);
            continue;
        }
        // The end line must be the last one, but it may be missing: such a recording loads, and
        // frames() falls back to the last input.
        if (replay->end_) return fail("a line after the end");
        if (std::string why = ReadLine(line, replay->taps_, replay->player_, replay->end_); !why.empty()) return fail(why);
    }
    if (number == 0) {
        problem = file.string() + ": empty; not a recording";
        return nullptr;
    }
    return replay;
}

// Gives the first difference only, the format before the rest. The clock and the time zone are not
// compared.
std::string InputReplay::Mismatch(const RecordingStart& run) const {
    if (start_.format != run.format)
        return fmt::format("it is in recording format {}, this game reads format {}", start_.format, run.format);
    if (start_.version != run.version)
        return fmt::format("it was recorded by version {} of the game, this is version {}", start_.version, run.version);
    if (start_.seed != run.seed)
        return fmt::format("it was recorded with --seed {}, this run has --seed {}", start_.seed, run.seed);
    if (start_.scene != run.scene || start_.chapter != run.chapter || start_.level != run.level) {
        const auto where = [](const RecordingStart& s) {
            // Chapter 0 means none was given, so the start is then named by its scene.
            return s.chapter > 0 ? fmt::format("--chapter {} --level {}", s.chapter, std::max(1, s.level))
                                 : fmt::format("--scene {}", s.scene);
        };
        return fmt::format("it was recorded from {}, this run starts from {}", where(start_), where(run));
    }
    if (start_.profile != run.profile) {
        // The same inputs on other cash, guns or progress would play another game.
        if (start_.profile == ProfileFingerprint({}))
            return "it was recorded from a fresh profile and this one is not; replay it with --profile naming a new file";
        return fmt::format(
            "it was recorded from another profile (fingerprint {}, this one's is {}); replay it with --profile naming "
            "a copy of the profile as it was when the recording started",
            start_.profile, run.profile);
    }
    return {};
}

std::int64_t InputReplay::frames() const {
    if (end_) return *end_;
    const std::int64_t lastTap = taps_.empty() ? 0 : taps_.back().frame;
    const std::int64_t lastInput = player_.empty() ? 0 : player_.back().frame;
    // With the last tap at frame 120 and the last player input at 95 this gives 120; a recording
    // without either still runs one frame.
    return std::max<std::int64_t>({lastTap, lastInput, 1});
}

// Until this is called BeforeFrame does nothing. Only the pointer is kept, so the engine must
// outlive the replay's use of it.
void InputReplay::Attach(engine::Engine& engine) { engine_ = &engine; }

void InputReplay::BeforeFrame() {
    if (!engine_) return;
    const std::int64_t frame = engine_->time().frame();
    auto& ui = engine_->System<engine::UiInput>();
    while (nextTap_ < taps_.size() && taps_[nextTap_].frame <= frame) ui.QueueTap(taps_[nextTap_++].point);
    if (!source_) source_ = std::make_shared<ReplaySource>(*this, *engine_);
    kit::CharacterInput* seat = PlayerSeat();
    // The seat is looked up on each call, so a character that appears or is replaced later gets
    // the source too; the comparison avoids setting it again on one that has it.
    if (seat && seat->source() != source_.get()) seat->SetSource(source_);
}

// A recording holds only changes, so a state lasts until the next entry. With entries at frames 10
// and 25, frame 9 gives a default state, frame 24 the first entry and frame 25 the second. Reading
// a frame twice gives the same state.
kit::InputState InputReplay::PlayerAt(std::int64_t frame) {
    while (nextPlayer_ < player_.size() && player_[nextPlayer_].frame <= frame) ++nextPlayer_;
    return nextPlayer_ == 0 ? kit::InputState{} : player_[nextPlayer_ - 1].state;
}

}  // namespace app
