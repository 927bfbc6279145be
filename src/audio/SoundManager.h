// SoundManager: the app's two audio channels and their stored switches.
//
// The effects channel plays clicks and a looping background sound; the music channel plays
// the open game's track. Each channel can be disabled (it ignores play requests and reports
// that it is not playing) or muted (it plays on, silently); the four switches live in the
// preference store. The manager is one object that outlives scene changes; everything is
// reached through static operations on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class SoundManager : public engine::Component {
public:
    static constexpr float kSoundVolume = 0.2f;

    // The one manager; found in the scene or made (on an object "_SoundManager") when needed.
    // nullptr only when there is no scene at all.
    static SoundManager* instance();
    static engine::Ref<SoundManager> _instance;

    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> musicSource;
    std::vector<std::shared_ptr<engine::AudioClip>> backgroundAudioClips;

    // What the app asked of the music channel: playing (paused included) and paused.
    static bool musicPlaying;
    static bool musicPaused;
    // Raised after a switch or the music position changed.
    static engine::Event<>& onChanged();
    // Raised when the music channel's track ended by itself.
    static engine::Event<>& onStop();

    static void PrepareMusicPlayAudioClip(std::shared_ptr<engine::AudioClip> audioClip);
    static void PlayMusic();
    static void PauseMusic();
    static void StopMusic();
    static bool IsMusicPlaying();
    static bool IsMusicPaused() { return musicPaused; }
    static double MusicTime();
    static void SetMusicTime(double seconds);

    static void PlaySound();
    static void StopSound();
    static bool IsSoundPlaying();
    // Plays `clip` once on the effects channel at the interface's sound volume (the toolkit's
    // SoundVolume); nothing while the music channel is disabled or the volume is 0.
    static void PlayClip(std::shared_ptr<engine::AudioClip> clip);

    static bool SoundsEnabled();
    static void SetSoundsEnabled(bool enabled);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    static bool SoundMute();
    static void SetSoundMute(bool mute);
    static bool MusicMute();
    static void SetMusicMute(bool mute);

    // The clip at a resource path such as "Russian/WhatIf"; nullptr when there is none.
    static std::shared_ptr<engine::AudioClip> LoadAudioClipFromResources(const std::string& path);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    static engine::AudioSource* Music();
    static engine::AudioSource* Sound();
    bool duplicate_ = false;
};
