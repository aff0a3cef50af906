/*
 * Drives audio sources inside a real Engine and checks the stream of events that reaches the
 * back-end. The fixture builds one quiet source on an object named Speaker, tests move time
 * forward in fixed steps, and the recording back-end keeps what was sent in order. Most checks
 * pair the newest event with the source's own state, since a clip can end or a request be refused
 * without any event. The engine's log is the second witness, for requests that were turned down.
 */
#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCatalog.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/audio/GlobalVolume.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

using engine::AudioClip;
using engine::AudioEventKind;
using engine::AudioSource;
using Kind = engine::AudioEventKind;

// The clips are registered before any source names them, because playing an unknown name is
// refused. Playing on begin is switched off so that the event list holds only what a test asks
// for, which lets tests compare exact counts.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto& clips = engine.media().Get<engine::AudioClipCatalog>();
        clips.Add("Music", 2.0f);
        clips.Add("Click", 0.1f);
        object = &engine.CreateObject("Speaker");
        source = &object->Add<AudioSource>();
        source->playOnBegin = false;
        source->clip = AudioClip("Music");
    }

    // Advances the engine in steps of a sixtieth of a second. The step count is rounded rather
    // than cut, so a product that lands just below a whole number does not lose a step: 0.2
    // seconds gives 12 steps.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.Step(1.0f / 60);
    }
    // The recorder is null once another back-end has been set, so neither this helper nor last()
    // may be used after that.
    engine::RecordingAudioBackend& recorded() { return *engine.System<engine::Audio>().recorder(); }
    // Needs at least one recorded event, since back() on an empty list is undefined.
    const engine::AudioEvent& last() { return recorded().events().back(); }

    // The engine is built before the constructor body uses it. The two pointers below are plain
    // views of things created through it and do not keep them alive.
    engine::Engine engine;
    engine::SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthInRealTime) {
    // Starting half a second in gives the Play event a time other than zero: 30 steps of 1/60 make
    // 0.5.
    Run(0.5f);
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_EQ(recorded().events().size(), 1u);
    EXPECT_EQ(last().kind, Kind::Play);
    EXPECT_EQ(last().object, "Speaker");
    EXPECT_EQ(last().clip, "Music");
    EXPECT_FLOAT_EQ(last().volume, 0.8f);
    EXPECT_FLOAT_EQ(last().clipLength, 2.0f);
    EXPECT_NEAR(last().time, 0.5, 1e-6);
    EXPECT_TRUE(source->isPlaying());

    // Sound runs on real time: freezing the game does not hold the clip back.
    engine.time().SetScale(0);
    // The clip lasts 2 seconds, so 1.9 is just short of its end, and the 0.2 run further down
    // takes it to 2.1, just past it.
    Run(1.9f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.9f, 0.02f);
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying()) << "a clip that does not loop ends after its length";
    // The count is still 1 after the clip has run out: a natural end changes isPlaying() but sends
    // no event.
    EXPECT_EQ(recorded().events().size(), 1u);

    source->Stop();
    EXPECT_EQ(recorded().events().size(), 1u) << "stopping a finished clip has nothing to silence";
}

TEST_F(AudioSourceTest, LoopingRunsOnUntilTheLoopIsTurnedOff) {
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(last().loop);
    // Five seconds of a 2-second clip are two full passes and 1 second of the third, so time() is
    // the place within the pass and not the total.
    Run(5.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 0.02f);

    source->SetLoop(false);  // half-way through the third pass
    EXPECT_EQ(last().kind, Kind::SetLoop);
    EXPECT_FALSE(last().loop);
    // One second of the third pass is left when looping is turned off. After 0.9 it still plays,
    // and after 1.1 it has ended.
    Run(0.9f);
    EXPECT_TRUE(source->isPlaying()) << "the current pass plays to its end";
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsRunBesideTheClipAndStopSilencesThemToo) {
    source->SetVolume(0.5f);
    source->PlayOnce(AudioClip("Click"), 0.5f);
    EXPECT_EQ(last().kind, Kind::PlayOnce);
    EXPECT_EQ(last().clip, "Click");
    EXPECT_FLOAT_EQ(last().volume, 0.25f) << "source volume times the one-shot's scale";
    EXPECT_FALSE(source->isPlaying()) << "a one-shot is not the source's clip";

    // No time has passed since the 0.1-second click began, so Stop has something to silence
    // although isPlaying() is false. Stop therefore cannot be decided by isPlaying() alone.
    source->Stop();
    EXPECT_EQ(last().kind, Kind::Stop) << "the one-shot was still sounding";

    source->PlayOnce(AudioClip("Click"));
    // Twice the length of the click, so it has run out before Stop is called.
    Run(0.2f);
    const std::size_t before = recorded().events().size();
    source->Stop();
    EXPECT_EQ(recorded().events().size(), before) << "the one-shot had ended";
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachTheBackEndWhileSounding) {
    // The value is clamped to 1 and kept on the source. With nothing sounding, no event goes out;
    // later changes are sent because the clip is playing.
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_TRUE(recorded().events().empty()) << "nothing is sounding yet";

    source->Play();
    source->SetVolume(0.4f);
    EXPECT_EQ(last().kind, Kind::SetVolume);
    EXPECT_FLOAT_EQ(last().volume, 0.4f);
    // Mute reaches the back-end as a volume of 0 while the source keeps its own 0.4, which is what
    // unmuting sends again.
    source->SetMute(true);
    EXPECT_FLOAT_EQ(last().volume, 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source plays on silently";
    source->SetMute(false);
    EXPECT_FLOAT_EQ(last().volume, 0.4f);
}

TEST_F(AudioSourceTest, ListenerVolumeIsGlobalAndClamped) {
    EXPECT_FLOAT_EQ(engine::GlobalVolume::volume(engine), 1.0f);
    // Unlike a source's volume, the listener's is sent although nothing is playing. The value is
    // also clamped from below: -2 becomes 0.
    engine::GlobalVolume::SetVolume(engine, 0.3f);
    EXPECT_EQ(last().kind, Kind::ListenerVolume);
    EXPECT_FLOAT_EQ(last().volume, 0.3f);
    engine::GlobalVolume::SetVolume(engine, -2.0f);
    EXPECT_FLOAT_EQ(engine::GlobalVolume::volume(engine), 0.0f);
    engine::GlobalVolume::SetVolume(engine, 1.0f);
    EXPECT_FLOAT_EQ(last().volume, 1.0f);
}

TEST_F(AudioSourceTest, MutingSilencesEverythingAndGivesTheGamesVolumeBack) {
    // Muting and the listener volume are held apart. The back-end gets 0 on muting, the change
    // from 0.6 to 0.8 is stored without an event, and unmuting sends 0.8, the newest setting,
    // rather than the value from the time of muting.
    auto& audio = engine.System<engine::Audio>();
    audio.SetListenerVolume(0.6f);
    audio.SetMuted(true);
    EXPECT_EQ(last().kind, Kind::ListenerVolume);
    EXPECT_FLOAT_EQ(last().volume, 0.0f);
    const std::size_t muted = recorded().events().size();
    audio.SetListenerVolume(0.8f);  // the game's own setting changes underneath
    EXPECT_EQ(recorded().events().size(), muted) << "still silent";
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.8f);
    audio.SetMuted(false);
    EXPECT_FLOAT_EQ(last().volume, 0.8f);
}

TEST_F(AudioSourceTest, PlaysWhateverTheGameSettingsSay) {
    // Whether to play is the behaviour's decision; the engine never reads "Sound" or "Music".
    engine.settings().SetInt("Sound", 0);
    engine.settings().SetInt("Music", 0);
    // Both settings are 0 at this point, yet the clip and the one-shot must each be recorded once.
    source->Play();
    source->PlayOnce(AudioClip("Click"));
    EXPECT_EQ(recorded().Count(Kind::Play, "Music"), 1u);
    EXPECT_EQ(recorded().Count(Kind::PlayOnce, "Click"), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipWhereItIs) {
    source->Play();
    Run(1.0f);
    source->Pause();
    EXPECT_EQ(last().kind, Kind::Pause);
    // The Pause event carries the place reached, here 1 second in.
    EXPECT_NEAR(last().offset, 1.0f, 0.02f);
    EXPECT_FALSE(source->isPlaying());
    // The refused one-shot adds no event, so Pause stays the newest one and the log line is the
    // only trace.
    source->PlayOnce(AudioClip("Click"));
    EXPECT_EQ(last().kind, Kind::Pause) << "a paused source plays no one-shot";
    EXPECT_TRUE(engine.log().Contains("is paused"));

    // Three seconds is longer than the whole clip, so it would be over if paused time counted.
    // After resuming at 1.0, a run of 0.9 reaches 1.9 and is still playing, and 0.2 more reaches
    // 2.1 and ends it.
    Run(3.0f);
    source->UnPause();
    EXPECT_EQ(last().kind, Kind::UnPause);
    EXPECT_TRUE(source->isPlaying());
    Run(0.9f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, FollowsItsObjectsLife) {
    engine::SceneObject& other = engine.CreateObject("Ambient");
    // This source keeps playOnBegin at its default, unlike the fixture's, and loops so that it
    // cannot end by itself during the test.
    auto& ambient = other.Add<AudioSource>();
    ambient.clip = AudioClip("Music");
    ambient.SetLoop(true);
    other.Activate(false);
    // Drops whatever the setup recorded, so the events below come from the activations that
    // follow.
    recorded().Clear();

    other.Activate(true);
    EXPECT_EQ(last().kind, Kind::Play) << "playOnBegin plays whenever the source comes alive";
    other.Activate(false);
    EXPECT_EQ(last().kind, Kind::Stop);
    EXPECT_FALSE(ambient.isPlaying());
    other.Activate(true);
    EXPECT_TRUE(ambient.isPlaying());

    engine.Destroy(other);
    engine.Step(1.0f / 60);
    // The order matters: the sound is stopped first and the source released after it, so these
    // must be the last two events.
    EXPECT_EQ(recorded().events()[recorded().events().size() - 2].kind, Kind::Stop);
    EXPECT_EQ(last().kind, Kind::Release);
}

// The cases share one source and run in order. The first leaves an unknown clip on it, so the last
// puts Music back to be refused for being disabled and not for its clip. That case also leaves the
// source disabled, so a case that needs it enabled has to come earlier.
TEST_F(AudioSourceTest, RefusedPlaysLeaveALogLineAndNoSound) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown clip",
         [&] {
             source->clip = AudioClip("Nope");
             source->Play();
         },
         "unknown audio clip \"Nope\""},
        {"unknown one-shot", [&] { source->PlayOnce(AudioClip("Nope")); }, "unknown audio clip \"Nope\""},
        {"one-shot without clip", [&] { source->PlayOnce(AudioClip()); }, "PlayOnce without a clip"},
        {"disabled source",
         [&] {
             source->clip = AudioClip("Music");
             source->SetEnabled(false);
             source->Play();
         },
         "is disabled and cannot play"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same message, so an uncleared log would let the second pass on the
        // first one's line. The events are not cleared, as none may appear in any case.
        engine.log().Clear();
        c.act();
        EXPECT_TRUE(engine.log().Contains(c.logged)) << c.what;
        EXPECT_TRUE(recorded().events().empty()) << c.what;
        EXPECT_FALSE(source->isPlaying()) << c.what;
    }
}

TEST_F(AudioSourceTest, ABackEndOtherThanTheRecorderGetsTheEvents) {
    // The count outlives this body: the fixture's engine still sends the source's removal.
    struct Counting : engine::AudioBackend {
        std::shared_ptr<int> count;
        explicit Counting(std::shared_ptr<int> c) : count(std::move(c)) {}
        void Execute(const engine::AudioEvent&) override { ++*count; }
    };
    const auto count = std::make_shared<int>(0);
    // The engine takes ownership of the back-end here; the shared counter is what the test can
    // still read.
    engine.System<engine::Audio>().SetBackend(std::make_unique<Counting>(count));
    EXPECT_EQ(engine.System<engine::Audio>().recorder(), nullptr);
    source->Play();
    source->Stop();
    // One event for Play and one for Stop. The exact number leaves no room for anything extra sent
    // by the switch of back-ends.
    EXPECT_EQ(*count, 2);
}

// A sound in the world carries where it is; a looping one moving about tells the back-end
// where it has got to, a still one does not.
TEST_F(AudioSourceTest, SoundsInTheWorldCarryTheirPlaceAndFollowTheirObject) {
    engine.media().Get<engine::AudioClipCatalog>().Add("Rotor", 1.0f);
    engine::SceneObject& drone = engine.CreateObject("Drone");
    drone.transform().SetPosition({4, 2, 0});
    AudioSource* rotor = nullptr;
    {
        // The play is recorded as soon as this scope closes, with no Step in between. The clip,
        // place, range and loop therefore have to be set inside it to be part of that first event.
        engine::Engine::ConstructionScope scope(engine);
        rotor = &drone.Add<AudioSource>();
        rotor->clip = AudioClip("Rotor");
        rotor->positional = true;
        rotor->range = 20;
        rotor->SetLoop(true);
    }
    ASSERT_EQ(last().kind, Kind::Play);
    EXPECT_TRUE(last().positional);
    EXPECT_EQ(last().position, glm::vec3(4, 2, 0));
    EXPECT_FLOAT_EQ(last().range, 20);
    rotor->PlayOnce(AudioClip("Click"));
    EXPECT_TRUE(last().positional) << "its one-shots too";

    // Clears the Play and the one-shot, so the Move counts below start from nothing.
    recorded().Clear();
    Run(0.5f);
    EXPECT_EQ(recorded().Count(Kind::Move), 0u) << "standing still";
    drone.transform().SetPosition({4, 2, 3});
    // Six steps pass after a single change of position, and exactly one Move is expected: it is
    // sent on a change, not on each step.
    Run(0.1f);
    ASSERT_EQ(recorded().Count(Kind::Move), 1u);
    EXPECT_EQ(last().position, glm::vec3(4, 2, 3));
    // The fixture's source never set positional, so its event is not tied to a place.
    source->Play();
    EXPECT_FALSE(last().positional) << "music is heard the same everywhere";
}

TEST_F(AudioSourceTest, TheListenerIsSentWhenItMovesOrTurns) {
    engine::Audio& audio = engine.System<engine::Audio>();
    // In glm this constructor takes w first, so the value is the identity rotation and the
    // listener's right is +x.
    audio.SetListener({0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(recorded().Count(Kind::Listener), 1u);
    EXPECT_EQ(last().right, glm::vec3(1, 0, 0));
    audio.SetListener({0, 1.01f, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(recorded().Count(Kind::Listener), 1u) << "a centimetre changes nothing heard";
    // The position is the one sent first, so only the turn can cause this second event. Rotating
    // +x by 90 degrees about +y gives -z, hence a z of -1.
    audio.SetListener({0, 1, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_EQ(recorded().Count(Kind::Listener), 2u);
    EXPECT_NEAR(last().right.z, -1, 1e-4f) << "a quarter turn to the right faces +x: its right is where -z was";
}

// The engine does not read the game's effects setting: the game hands it a switch, and
// sounds in the world (nobody's call site asks for them) follow it.
TEST_F(AudioSourceTest, SoundsInTheWorldFollowTheGamesEffectsSwitch) {
    engine::Audio& audio = engine.System<engine::Audio>();
    bool effects = false;
    // The lambda reads the local flag by reference, so setting the flag changes what the switch
    // answers. The test then calls ApplyEffectsSwitch to bring that answer to the sounds.
    audio.effectsSwitch = [&effects] { return effects; };
    audio.ApplyEffectsSwitch();
    engine.media().Get<engine::AudioClipCatalog>().Add("Hum", 2.0f);
    engine::SceneObject& laser = engine.CreateObject("Laser");
    AudioSource* hum = nullptr;
    {
        engine::Engine::ConstructionScope scope(engine);
        hum = &laser.Add<AudioSource>();
        hum->clip = AudioClip("Hum");
        hum->positional = true;
        hum->SetLoop(true);
    }
    ASSERT_EQ(last().kind, Kind::Play);
    EXPECT_FLOAT_EQ(last().volume, 0) << "switched off, it plays on silently";
    // The switch is still off here, and a source that is not positional plays at full volume all
    // the same.
    source->Play();
    EXPECT_FLOAT_EQ(last().volume, 1) << "music is not a sound in the world";
    effects = true;
    audio.ApplyEffectsSwitch();
    // The newest event belongs to Laser although Speaker played last: the hum that kept running at
    // 0 is raised to 1 without being started again.
    EXPECT_EQ(last().kind, Kind::SetVolume);
    EXPECT_EQ(last().object, "Laser");
    EXPECT_FLOAT_EQ(last().volume, 1);
}

// Music and effects each have the player's own volume: a source says which it is with
// every event, and a channel's volume goes to the back-end on its own, once per change.
TEST_F(AudioSourceTest, TheChannelGoesWithEveryEventAndItsVolumeOnItsOwn) {
    engine::Audio& audio = engine.System<engine::Audio>();
    source->SetChannel(engine::AudioChannel::Music);
    source->Play();
    EXPECT_EQ(last().channel, engine::AudioChannel::Music);
    // The channel's volume travels as an event of its own kind, and sending the same 0.3 again is
    // dropped. The other channel stays at 1.
    audio.SetChannelVolume(engine::AudioChannel::Music, 0.3f);
    EXPECT_EQ(last().kind, Kind::ChannelVolume);
    EXPECT_EQ(last().channel, engine::AudioChannel::Music);
    EXPECT_FLOAT_EQ(last().volume, 0.3f);
    const std::size_t events = recorded().events().size();
    audio.SetChannelVolume(engine::AudioChannel::Music, 0.3f);
    EXPECT_EQ(recorded().events().size(), events) << "no change, no event";
    EXPECT_FLOAT_EQ(audio.channelVolume(engine::AudioChannel::Effects), 1.0f);

    source->SetChannel(engine::AudioChannel::Effects);  // while it plays: the back-end hears of it
    // A change of channel has no event kind of its own: it arrives as a SetVolume event that
    // carries the new channel.
    EXPECT_EQ(last().kind, Kind::SetVolume);
    EXPECT_EQ(last().channel, engine::AudioChannel::Effects);
}

}  // namespace
