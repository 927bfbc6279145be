// The sound manager's channels and stored switches, on the headless mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "support/HeadlessWorld.h"

using engine::PreferenceStore;

namespace {

// Half a second of a quiet tone.
std::shared_ptr<engine::AudioClip> Tone(double seconds = 0.5) {
    const int rate = 48000;
    // The length follows from the rate: half a second gives 0.5 * 48000 = 24000 mono samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * static_cast<float>(std::sin(i * 2 * 3.14159265 * 440 / rate));
    }
    return engine::AudioClip::FromSamples("tone", std::move(samples), 1, rate);
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it, and the onStop callback that counts
    // here has a live counter for as long as the world exists.
    int stops = 0;
    testing_support::HeadlessWorld world;

    // A fresh run: the manager created with the scene, its Start applied.
    void StartManager() {
        // Adding the component is not enough: the step lets its Start run, and the tests read the
        // switches only after that.
        world.GetScene().CreateRoot("Sound").AddComponent<SoundManager>();
        world.Step();
    }
};

}  // namespace

TEST_F(SoundManagerTest, AFreshInstallHasEverythingOnAndStoresNothing) {
    StartManager();
    EXPECT_TRUE(SoundManager::SoundsEnabled());
    EXPECT_TRUE(SoundManager::MusicEnabled());
    EXPECT_FALSE(SoundManager::SoundMute());
    EXPECT_FALSE(SoundManager::MusicMute());
    // Reading a switch must fall back to its default without writing that default to the store.
    for (const char* key : {"SoundsEnabled", "MusicEnabled", "SoundMute", "MusicMute"}) {
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
    }
    EXPECT_FLOAT_EQ(SoundManager::_instance->soundSource->Volume(), 0.2f);
    EXPECT_TRUE(SoundManager::_instance->soundSource->Loop());
    EXPECT_TRUE(SoundManager::_instance->musicSource->IgnoreListenerVolume());
}

TEST_F(SoundManagerTest, SwitchesAreStoredAndComeBackAfterARestart) {
    StartManager();
    int changes = 0;
    // Each setter that changes a switch reports once, so the two calls below make two changes.
    SoundManager::onChanged().Add([&] { ++changes; });
    SoundManager::SetSoundMute(true);
    SoundManager::SetMusicEnabled(false);
    EXPECT_EQ(PreferenceStore::GetInt("SoundMute", -1), 0) << "stored inverted: 0 is muted";
    EXPECT_EQ(PreferenceStore::GetInt("MusicEnabled", -1), 0);
    EXPECT_EQ(changes, 2);
    // Written past the manager, so that the value is picked up only at the next start.
    PreferenceStore::SetInt("MusicMute", 5);  // anything but 1 is muted
    PreferenceStore::Save();

    // Restart: drop everything in memory, reopen the same store.
    const auto folder = world.DataFolder();
    // The old manager goes first: while one exists, a newly added one removes itself, and
    // StartManager below would not give a fresh one.
    engine::DestroyNow(SoundManager::_instance->Owner());
    engine::ResetRegistry::ResetAll();
    PreferenceStore::Open(folder);
    StartManager();
    // Three switches come from stored values, 0, 0 and 5; the last was never stored and shows its
    // default.
    EXPECT_TRUE(SoundManager::SoundMute());
    EXPECT_FALSE(SoundManager::MusicEnabled());
    EXPECT_TRUE(SoundManager::MusicMute());
    EXPECT_TRUE(SoundManager::SoundsEnabled());
}

TEST_F(SoundManagerTest, TheEndOfATrackIsReportedOnceAndNotWhilePaused) {
    StartManager();
    SoundManager::onStop().Add([this] { ++stops; });
    SoundManager::PrepareMusicPlayAudioClip(Tone(0.5));
    SoundManager::PlayMusic();
    EXPECT_TRUE(SoundManager::IsMusicPlaying());
    // Half of the 0.5 second track is played here. The pause then outlasts the rest many times
    // over, and the position must still be 0.25.
    world.Advance(0.25);
    SoundManager::PauseMusic();
    world.Advance(2);
    EXPECT_EQ(stops, 0) << "a paused track never ends by itself";
    EXPECT_NEAR(SoundManager::MusicTime(), 0.25, 0.03);

    SoundManager::PlayMusic();
    // Playing resumes at 0.25, so 0.4 seconds more runs past the end at 0.5. A restart from zero
    // would reach only 0.4 and report nothing.
    world.Advance(0.4);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(SoundManager::musicPlaying);
    world.Advance(1);
    EXPECT_EQ(stops, 1) << "once";

    SoundManager::PlayMusic();
    SoundManager::StopMusic();
    world.Advance(1);
    EXPECT_EQ(stops, 1) << "a stopped track reports nothing";
}

TEST_F(SoundManagerTest, MusicTimeMovesTheTrackAndIsStored) {
    StartManager();
    SoundManager::PrepareMusicPlayAudioClip(Tone(3));
    SoundManager::SetMusicTime(1.5);
    EXPECT_NEAR(SoundManager::MusicTime(), 1.5, 1e-3);
    // The fallback is 0, so 1.5 can only come from the store.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicTime", 0), 1.5f);
}

TEST_F(SoundManagerTest, ClicksFollowTheMusicSwitch) {
    StartManager();
    SoundManager::SetMusicEnabled(false);
    // The clip goes to the sound source, yet it is the music switch that holds it back.
    SoundManager::PlayClip(Tone(0.1));
    EXPECT_EQ(SoundManager::_instance->soundSource->OneShotsPlaying(), 0);
    SoundManager::SetMusicEnabled(true);
    SoundManager::PlayClip(Tone(0.1));
    // One and not two: the clip refused earlier was dropped, not queued. No time passes before the
    // count, so the short clip is still playing.
    EXPECT_EQ(SoundManager::_instance->soundSource->OneShotsPlaying(), 1);
    SoundManager::PlayClip(nullptr);  // nothing, no crash
}

TEST_F(SoundManagerTest, ThereIsOnlyEverOneManager) {
    // No StartManager here: the first call to instance makes the manager and its object, and the
    // next returns the same one.
    SoundManager* made = SoundManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "_SoundManager");
    EXPECT_EQ(SoundManager::instance(), made);
    // The newcomer gives way only once the world steps, and the first manager stays.
    world.GetScene().CreateRoot("Second").AddComponent<SoundManager>();
    world.Step();
    EXPECT_EQ(world.GetScene().FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(world.Find("Second"), nullptr) << "the second removed its own object";
    EXPECT_TRUE(made->Owner().KeptAcrossSceneChange());
}
