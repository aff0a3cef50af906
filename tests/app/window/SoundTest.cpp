/*
 * Tests the sound path from recipe to mixed samples, without playing anything aloud. The shipped
 * catalogue and recipes are loaded and rendered to check that each clip can be heard, and a small
 * tune checks how a pattern repeats. The mixer tests send audio events to a Mixer and then pull
 * blocks of interleaved stereo from it. Pulling a block also moves playback on, so the order of
 * events and blocks within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/Mixer.h"
#include "app/window/SdlAudioBackend.h"
#include "engine/audio/SoundRecipes.h"
#include "app/window/SoundSynth.h"
#include "engine/audio/AudioClipCatalog.h"

namespace {

using desktop::Mixer;
using desktop::SoundClip;
using desktop::SoundSynth;
using engine::AudioEvent;
using engine::AudioEventKind;
using engine::SoundRecipes;

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Root mean square over the samples from `from` up to but not including `to`: a steady 0.5 gives
// 0.5. The default end is cut to the vector's size, and an empty range gives 0 instead of dividing
// by zero.
float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Every clip the game names has its own recipe and sounds like something: loud enough
// to hear from its first quarter on, never clipping.
TEST(ShippedSoundsTest, EveryClipHasARecipeThatMakesARealSound) {
    engine::AudioClipCatalog catalog;
    // LoadFile answers with an error text, and an empty one means success. Both loads are asserted
    // because everything below reads from them.
    ASSERT_EQ(catalog.LoadFile(kContent / "audio" / "clips.json"), "");
    SoundRecipes recipes;
    ASSERT_EQ(recipes.LoadFile(kContent / "audio" / SoundRecipes::kFileName), "");
    Mixer mixer;
    EXPECT_EQ(desktop::SdlAudioBackend::MakeClips(catalog, recipes, mixer), std::vector<std::string>{});
    for (const std::string& name : catalog.Names()) {
        const float length = *catalog.LengthOf(name);
        // The seed comes from the clip's name, so each clip is rendered with a seed of its own.
        const SoundClip clip = SoundSynth::Render(*recipes.Find(name), length, SoundSynth::SeedOf(name));
        EXPECT_EQ(clip.frames, static_cast<std::size_t>(length * SoundSynth::kRate)) << name;
        float peak = 0;
        for (const float s : clip.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, SoundSynth::kPeak + 1e-6f) << name;
        // Measured apart from the whole, because a clip with a long silent start could still pass
        // on its overall loudness.
        EXPECT_GT(Rms(clip.samples, 0, clip.samples.size() / 4), 0.01f) << name << " is silent for its first quarter";
        EXPECT_GT(Rms(clip.samples), 0.01f) << name << " is too quiet to hear";
        EXPECT_TRUE(mixer.HasClip(name));
    }
}

TEST(SoundSynthTest, ATuneRepeatsItsPatternForTheClipsLength) {
    SoundRecipes recipes;
    // At 120 beats a minute a beat lasts 0.5 s and each of the four entries half of that, 0.25 s.
    // The dot takes up time like a note, or the pattern would not come to one second.
    ASSERT_EQ(recipes.Load(R"({"sounds": {"Tune": {"bpm": 120, "voices": [{"notes": "C4 E4 G4 ."}]}}})", "t"), "");
    const SoundClip clip = SoundSynth::Render(*recipes.Find("Tune"), 30, 1);
    EXPECT_EQ(clip.frames, 30u * SoundSynth::kRate);
    // Only one pass of the pattern is stored, while frames holds the full 30 seconds.
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(SoundSynth::kRate)) << "four half-beats at 120 bpm: one second";
    // At wraps round the stored samples, so a frame one pattern later gives the same value.
    EXPECT_EQ(clip.At(1000), clip.At(1000 + clip.samples.size()));
}

// Gives each test a mixer with one clip, "Tone", 100 frames of a constant 0.5. With a constant
// signal the expected output follows from the volumes alone, whatever frame is being played.
class MixerTest : public ::testing::Test {
protected:
    Mixer mixer;
    static constexpr std::size_t kClipFrames = 100;

    void SetUp() override {
        auto tone = std::make_shared<SoundClip>();
        tone->samples.assign(kClipFrames, 0.5f);
        tone->frames = kClipFrames;
        mixer.AddClip("Tone", tone);
    }
    // Fields not set here keep the event's defaults.
    void Send(AudioEventKind kind, std::uint64_t source, float volume = 1, bool loop = false, const char* clip = "Tone") {
        AudioEvent e{kind};
        e.source = source;
        e.clip = clip;
        e.volume = volume;
        e.loop = loop;
        mixer.Apply(e);
    }
    // The left channel of the next `frames` frames.
    std::vector<float> Next(std::size_t frames) {
        // Samples are interleaved left, right, so frame i has its left sample at 2 * i. Each call
        // goes on from where the last one stopped.
        std::vector<float> stereo(frames * 2);
        mixer.Mix(stereo.data(), frames);
        std::vector<float> left;
        for (std::size_t i = 0; i < frames; ++i) left.push_back(stereo[2 * i]);
        return left;
    }
};

TEST_F(MixerTest, AClipPlaysAtItsVolumeAndEndsUnlessItLoops) {
    Send(AudioEventKind::Play, 1, 0.5f);
    std::vector<float> out = Next(150);
    // The clip's 0.5 at volume 0.5 makes 0.25, and the mixer passes the sum through tanh, which
    // keeps loud mixes within -1 to 1.
    EXPECT_NEAR(out[10], std::tanh(0.25f), 1e-5f);
    EXPECT_FLOAT_EQ(out[120], 0.0f) << "a clip that does not loop ends with its length";
    EXPECT_EQ(mixer.playingVoices(), 0u);

    Send(AudioEventKind::Play, 2, 1, true);
    // Three and a half passes of the 100-frame clip: frame 340 lies in the fourth pass, and
    // playback stops at frame 50 of the clip.
    out = Next(350);
    EXPECT_GT(out[340], 0.0f) << "music loops";
    Send(AudioEventKind::SetLoop, 2, 1, false);
    // The 50 frames left of the current pass run out within this block, so the next one must be
    // silent.
    Next(100);
    EXPECT_FLOAT_EQ(Next(10)[5], 0.0f) << "turned off, the loop ends with this pass";
}

TEST_F(MixerTest, StopPauseMuteAndTheListenerVolumeAreHeard) {
    Send(AudioEventKind::Play, 1, 1, true);
    // PlayOnce adds a second voice to the same source and leaves the first one playing. Together
    // they give 0.5 + 0.5 = 1 before tanh.
    Send(AudioEventKind::PlayOnce, 1, 1);
    EXPECT_EQ(mixer.playingVoices(), 2u);
    EXPECT_NEAR(Next(1)[0], std::tanh(1.0f), 1e-5f) << "the clip and a one-shot add up";

    Send(AudioEventKind::Pause, 1);
    // Zero here means that the pause holds both voices of the source, not just the looping one.
    EXPECT_FLOAT_EQ(Next(5)[0], 0.0f);
    Send(AudioEventKind::UnPause, 1);
    EXPECT_GT(Next(1)[0], 0.0f);

    Send(AudioEventKind::SetVolume, 1, 0);  // muted: its one-shots fall silent too
    EXPECT_FLOAT_EQ(Next(1)[0], 0.0f);
    Send(AudioEventKind::SetVolume, 1, 1);
    AudioEvent quiet{AudioEventKind::ListenerVolume};
    quiet.volume = 0;
    mixer.Apply(quiet);
    EXPECT_FLOAT_EQ(Next(1)[0], 0.0f) << "the global volume is over every source";
    // The volume is put back to 1 so that the silence after Stop can only come from Stop.
    quiet.volume = 1;
    mixer.Apply(quiet);

    Send(AudioEventKind::Stop, 1);
    EXPECT_FLOAT_EQ(Next(1)[0], 0.0f);
    EXPECT_EQ(mixer.playingVoices(), 0u);
    Send(AudioEventKind::Play, 3, 1, true, "NoSuchClip");
    EXPECT_EQ(mixer.playingVoices(), 0u) << "an unknown clip plays nothing and breaks nothing";
}

// Both channels of the next `frames` frames, each one's loudness.
struct Ears {
    float left = 0, right = 0;
};

// Pulls one block from the mixer and measures each channel over the whole of it. Like any mixing
// it moves playback on.
Ears Loudness(Mixer& mixer, std::size_t frames) {
    std::vector<float> stereo(frames * 2);
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left, right;
    for (std::size_t i = 0; i < frames; ++i) {
        left.push_back(stereo[2 * i]);
        right.push_back(stereo[2 * i + 1]);
    }
    return {Rms(left), Rms(right)};
}

TEST_F(MixerTest, ASoundOnTheLeftIsLouderInTheLeftEarAndFadesWithDistance) {
    AudioEvent ear{AudioEventKind::Listener};
    // The listener stands at the origin with its ears 1.6 up. Its right points along +x, so a
    // negative x is heard on the left.
    ear.position = {0, 1.6f, 0};
    ear.right = {1, 0, 0};
    mixer.Apply(ear);
    // Plays a looping positional sound from the given place and returns its settled loudness. The
    // loop keeps the 100-frame clip from ending within the two 64-frame blocks.
    const auto heardFrom = [&](glm::vec3 place) {
        AudioEvent e{AudioEventKind::Play};
        e.source = 7;
        e.clip = "Tone";
        e.loop = true;
        e.positional = true;
        e.position = place;
        e.range = 30;
        mixer.Apply(e);
        // This block's result is thrown away because the loudness may still be gliding from its
        // earlier value.
        Loudness(mixer, 64);  // the loudness settles within one block
        return Loudness(mixer, 64);
    };
    const Ears left = heardFrom({-5, 1.6f, 0});
    EXPECT_GT(left.left, left.right * 2) << "a sound on the left is louder in the left ear";
    const Ears right = heardFrom({5, 1.6f, 0});
    EXPECT_GT(right.right, right.left * 2);
    const Ears ahead = heardFrom({0, 1.6f, 5});
    EXPECT_NEAR(ahead.left, ahead.right, 1e-5f) << "straight ahead: both ears alike";
    // Four times as far as the sound ahead, yet still inside the range of 30; the next check, at
    // 31, is just outside it.
    const Ears far = heardFrom({0, 1.6f, 20});
    EXPECT_LT(far.left, ahead.left * 0.5f) << "fainter far away";
    EXPECT_FLOAT_EQ(heardFrom({0, 1.6f, 31}).left, 0.0f) << "silent beyond its range";

    // It moves while it plays: the mixer follows without a jump.
    heardFrom({-5, 1.6f, 0});
    AudioEvent move{AudioEventKind::Move};
    move.source = 7;
    move.position = {5, 1.6f, 0};
    mixer.Apply(move);
    std::vector<float> stereo(2 * 64);
    mixer.Mix(stereo.data(), 64);
    // Compares the two channels within the first frame and then within the last. A jump to the new
    // place at the start of the block would fail here.
    EXPECT_GT(stereo[0], stereo[1]) << "the block starts where it was heard";
    EXPECT_LT(stereo[2 * 63], stereo[2 * 63 + 1]) << "and ends where it is";
}

// The player's music and effects volumes: each over the sources of its channel only.
TEST_F(MixerTest, EachChannelsVolumeIsOverItsOwnSources) {
    AudioEvent music{AudioEventKind::Play};
    music.source = 1;
    music.clip = "Tone";
    // Both sounds loop, so neither can fall silent by reaching its end.
    music.loop = true;
    music.channel = engine::AudioChannel::Music;
    mixer.Apply(music);
    Send(AudioEventKind::Play, 2, 1, true);  // effects
    AudioEvent level{AudioEventKind::ChannelVolume};
    level.channel = engine::AudioChannel::Music;
    level.volume = 0;
    mixer.Apply(level);
    // Only the effects source is left, at 0.5 before tanh.
    EXPECT_NEAR(Next(1)[0], std::tanh(0.5f), 1e-5f) << "the music is silent, the effects are not";
    // The same event is reused: music goes to half first, then the channel is switched and the
    // effects go to zero. What remains is the music at 0.5 * 0.5 = 0.25.
    level.volume = 0.5f;
    mixer.Apply(level);
    level.channel = engine::AudioChannel::Effects;
    level.volume = 0;
    mixer.Apply(level);
    EXPECT_NEAR(Next(1)[0], std::tanh(0.25f), 1e-5f) << "half the music, no effects";
}

}  // namespace
