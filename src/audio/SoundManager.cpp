/*
 * Holds an effects source and a music source on one lasting object and turns static calls into
 * operations on them. Playback and switch calls go through Music() or Sound(), which look the
 * manager up by instance() and give null when there is none, so callers test the pointer first.
 * The switch setters change the live source, store the value and then raise the changed event, so
 * listeners read the new state. What was asked of the music is kept in two static flags, which
 * Update compares with the source to notice a track that ended.
 */
#include "audio/SoundManager.h"

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/SoundVolume.h"

namespace {

engine::Event<> changed;
engine::Event<> stopped;

// These statics do not belong to a scene, so a subsystem reset has to put them back to their
// starting state itself.
const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "SoundManager", [] {
    SoundManager::_instance.Reset();
    SoundManager::musicPlaying = false;
    SoundManager::musicPaused = false;
    changed.Clear();
    stopped.Clear();
});

// The stored switches; the two mute keys hold 1 for "not muted".
constexpr const char* kSoundsEnabled = "SoundsEnabled";
constexpr const char* kMusicEnabled = "MusicEnabled";
constexpr const char* kSoundMute = "SoundMute";
constexpr const char* kMusicMute = "MusicMute";
constexpr const char* kMusicTime = "MusicTime";

using engine::PreferenceStore;

}  // namespace

engine::Ref<SoundManager> SoundManager::_instance;
bool SoundManager::musicPlaying = false;
bool SoundManager::musicPaused = false;

engine::Event<>& SoundManager::onChanged() {
    return changed;
}
engine::Event<>& SoundManager::onStop() {
    return stopped;
}

SoundManager* SoundManager::instance() {
    if (!_instance) {
        engine::Scene* scene = engine::Scene::Active();
        SoundManager* found = scene ? scene->FindObjectOfType<SoundManager>(true) : nullptr;
        if (!found && scene) {
            found = &scene->CreateRoot("_SoundManager").AddComponent<SoundManager>();
        }
        // The second test leaves alone a reference that Awake may already have set while the
        // component was being added.
        if (found && !_instance) {
            _instance = *found;
        }
    }
    return _instance.Get();
}

void SoundManager::Awake() {
    // Owners are compared, not mere presence, so a manager that instance() registered before its
    // Awake ran is not taken for a second one.
    if (_instance && &_instance->Owner() != &Owner()) {
        engine::Log::Warning("SoundManager: a second sound manager removes itself", Name());
        // Start checks this flag, because Sound() and Music() would lead a duplicate to the
        // surviving manager's sources.
        duplicate_ = true;
        engine::Destroy(Owner());
        return;
    }
    _instance = *this;
    Owner().KeepAcrossSceneChange();

    auto& effects = Owner().CreateChild("soundSource").AddComponent<engine::AudioSource>();
    // The loop serves the background clip of PlaySound; PlayClip shares this source but goes
    // through PlayOneShot.
    effects.SetLoop(true);
    effects.SetVolume(kSoundVolume);
    soundSource = effects;
    auto& music = Owner().CreateChild("musicSource").AddComponent<engine::AudioSource>();
    music.SetIgnoreListenerVolume(true);
    musicSource = music;
    if (!GetComponent<engine::AudioListener>()) {
        Owner().AddComponent<engine::AudioListener>();
    }
}

void SoundManager::Start() {
    if (duplicate_) {
        return;
    }
    // Applied without writing back: the keys stay absent until the user changes a switch.
    if (auto* sound = Sound()) {
        sound->SetEnabled(PreferenceStore::GetInt(kSoundsEnabled, 1) == 1);
        // A missing key reads as 1, which gives an enabled, unmuted channel. The mute test is
        // inverted: a stored 0 makes 0 != 1 true, hence muted.
        sound->SetMute(PreferenceStore::GetInt(kSoundMute, 1) != 1);
    }
    if (auto* music = Music()) {
        music->SetEnabled(PreferenceStore::GetInt(kMusicEnabled, 1) == 1);
        music->SetMute(PreferenceStore::GetInt(kMusicMute, 1) != 1);
    }
}

void SoundManager::Update() {
    engine::AudioSource* music = Music();
    // A track has ended when the flags say it should be playing and the source says it is not.
    // Paused music and a disabled channel are left out, since they are silent for other reasons.
    // With no subscriber the flags stay set, so one that connects later can still be told.
    if (music && music->Enabled() && musicPlaying && !musicPaused && !music->IsPlaying() &&
        stopped.HasSubscribers()) {
        // Cleared before the event, so that a handler calling PlayMusic for the next track keeps
        // its musicPlaying = true; clearing afterwards would undo it.
        musicPlaying = false;
        musicPaused = false;
        stopped.Raise();
    }
}

void SoundManager::OnDestroyed() {
    // A duplicate that goes away must not clear the reference to the manager that stays.
    if (_instance.Get() == this) {
        _instance.Reset();
    }
}

engine::AudioSource* SoundManager::Music() {
    SoundManager* manager = instance();
    return manager ? manager->musicSource.Get() : nullptr;
}

engine::AudioSource* SoundManager::Sound() {
    SoundManager* manager = instance();
    return manager ? manager->soundSource.Get() : nullptr;
}

void SoundManager::PrepareMusicPlayAudioClip(std::shared_ptr<engine::AudioClip> audioClip) {
    if (auto* music = Music()) {
        music->SetClip(std::move(audioClip));
    }
}

void SoundManager::PlayMusic() {
    if (auto* music = Music(); music && music->Enabled()) {
        music->Play();  // a disabled channel ignores play requests
    }
    // The request is recorded even when the channel is disabled; the Enabled() test in Update
    // keeps that from counting as an ended track while the channel is off.
    musicPlaying = true;
    musicPaused = false;
}

void SoundManager::PauseMusic() {
    if (auto* music = Music()) {
        music->Pause();
    }
    musicPaused = true;
}

void SoundManager::StopMusic() {
    if (auto* music = Music()) {
        music->Stop();
    }
    // With musicPlaying false, Update does not report this stop as a track that ended by itself.
    musicPlaying = false;
    musicPaused = false;
}

bool SoundManager::IsMusicPlaying() {
    const auto* music = Music();
    // Asks the source itself, whereas musicPlaying only tells what was requested.
    return music && music->Enabled() && music->IsPlaying();
}

double SoundManager::MusicTime() {
    const auto* music = Music();
    return music ? music->Time() : 0.0;
}

void SoundManager::SetMusicTime(double seconds) {
    if (auto* music = Music()) {
        music->SetTime(seconds);
    }
    PreferenceStore::SetFloat(kMusicTime, static_cast<float>(seconds));
    changed.Raise();
}

void SoundManager::PlaySound() {
    SoundManager* manager = instance();
    engine::AudioSource* sound = Sound();
    // A non-null source implies a manager, as Sound() uses the same instance(), so manager may be
    // dereferenced once !sound is ruled out. Keep this order.
    if (!sound || !sound->Enabled() || manager->backgroundAudioClips.empty()) {
        return;
    }
    sound->SetClip(manager->backgroundAudioClips.front());
    sound->Play();
}

void SoundManager::StopSound() {
    if (auto* sound = Sound()) {
        sound->Stop();
    }
}

bool SoundManager::IsSoundPlaying() {
    const auto* sound = Sound();
    return sound && sound->Enabled() && sound->IsPlaying();
}

void SoundManager::PlayClip(std::shared_ptr<engine::AudioClip> clip) {
    // The click sounds follow the music channel's switch, as the app always has, and the
    // interface's own sound volume.
    const float volume = toolkit::SoundVolume::Get();
    // Both channels have to be enabled for a click: music is tested here, effects below.
    if (!clip || !MusicEnabled() || volume <= 0) {
        return;
    }
    if (auto* sound = Sound(); sound && sound->Enabled()) {
        sound->PlayOneShot(std::move(clip), volume);
    }
}

bool SoundManager::SoundsEnabled() {
    const auto* sound = Sound();
    return sound && sound->Enabled();
}

void SoundManager::SetSoundsEnabled(bool enabled) {
    if (auto* sound = Sound()) {
        sound->SetEnabled(enabled);
    }
    // Stored even when there is no source, so that Start can apply the choice to a manager made
    // later.
    PreferenceStore::SetInt(kSoundsEnabled, enabled ? 1 : 0);
    changed.Raise();
}

bool SoundManager::MusicEnabled() {
    const auto* music = Music();
    return music && music->Enabled();
}

void SoundManager::SetMusicEnabled(bool enabled) {
    if (auto* music = Music()) {
        music->SetEnabled(enabled);
    }
    PreferenceStore::SetInt(kMusicEnabled, enabled ? 1 : 0);
    changed.Raise();
}

bool SoundManager::SoundMute() {
    const auto* sound = Sound();
    // Without a manager this answers false, meaning "not muted", while SoundsEnabled answers false
    // for "off".
    return sound && sound->Mute();
}

void SoundManager::SetSoundMute(bool mute) {
    if (auto* sound = Sound()) {
        sound->SetMute(mute);
    }
    // Inverted to match Start: muting stores 0, unmuting stores 1.
    PreferenceStore::SetInt(kSoundMute, mute ? 0 : 1);
    changed.Raise();
}

bool SoundManager::MusicMute() {
    const auto* music = Music();
    return music && music->Mute();
}

void SoundManager::SetMusicMute(bool mute) {
    if (auto* music = Music()) {
        music->SetMute(mute);
    }
    PreferenceStore::SetInt(kMusicMute, mute ? 0 : 1);
    changed.Raise();
}

std::shared_ptr<engine::AudioClip> SoundManager::LoadAudioClipFromResources(
    const std::string& path) {
    return engine::AudioClip::Load(path);
}
