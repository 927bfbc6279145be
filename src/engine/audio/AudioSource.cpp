/*
 * A source keeps its own settings and drives one mixer channel, which is made when a call first
 * needs it. Until then the loop, volume, mute and listener setters only store their values, and
 * Channel() sends them all when it adds the channel. Whether and where the sound plays is not
 * stored here but asked of the mixer through View().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

float Unit(float value) {
    return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

}  // namespace

AudioSource::~AudioSource() {
    // The source shares ownership of the mixer, so its channel can still be removed after
    // AudioOutput has let that mixer go.
    if (mixer_) {
        mixer_->RemoveChannel(channel_);
    }
}

Mixer& AudioSource::Channel() {
    if (!mixer_) {
        mixer_ = AudioOutput::GetMixer();
        channel_ = mixer_->AddChannel();
        mixer_->SetLoop(channel_, loop_);
        mixer_->SetIgnoreListener(channel_, ignoreListenerVolume_);
        SendGain();
    }
    return *mixer_;
}

Mixer::ChannelView AudioSource::View() const {
    return mixer_ ? mixer_->View(channel_) : Mixer::ChannelView{};
}

bool AudioSource::MayPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Warning(
        std::string("AudioSource: cannot ") + what + " on an inactive object or a disabled source",
        Name());
    return false;
}

void AudioSource::SendGain() {
    if (mixer_) {
        // Mute goes out as gain 0 and leaves volume_ alone, so unmuting brings the old volume
        // back.
        mixer_->SetGain(channel_, mute_ ? 0.f : volume_);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    Channel().SetClip(channel_, clip_);
}

void AudioSource::Play() {
    // The clip is tested first: a source without one does nothing quietly, and the warning is kept
    // for a clip that was refused.
    if (clip_ && MayPlay("play")) {
        Channel().Play(channel_);
    }
}

void AudioSource::Pause() {
    if (mixer_) {
        mixer_->Pause(channel_);
    }
}

void AudioSource::UnPause() {
    if (mixer_) {
        mixer_->UnPause(channel_);
    }
}

void AudioSource::Stop() {
    if (mixer_) {
        mixer_->Stop(channel_);
    }
}

bool AudioSource::IsPlaying() const {
    const Mixer::ChannelView view = View();
    return view.playing && !view.paused;
}

double AudioSource::Time() const {
    // The position counts frames: 66150 at 44100 Hz is 1.5 seconds.
    return clip_ ? static_cast<double>(View().position) / clip_->Rate() : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (!clip_) {
        return;
    }
    const double frame = std::isnan(seconds) ? 0.0 : seconds * clip_->Rate();
    // At 44100 Hz, 2.5 seconds is frame 110250, which a clip of 100000 frames limits to 100000,
    // its end. The limit comes before the rounding because llround has no defined result for
    // infinity or a value too large for its type.
    const auto clamped = std::clamp(frame, 0.0, static_cast<double>(clip_->FrameCount()));
    Channel().Seek(channel_, std::llround(clamped));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (mixer_) {
        mixer_->SetLoop(channel_, loop_);
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = Unit(volume);
    SendGain();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    SendGain();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
    if (mixer_) {
        mixer_->SetIgnoreListener(channel_, ignore);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource: PlayOneShot was given no clip", Name());
        return;
    }
    if (MayPlay("play a one-shot")) {
        // Only the lower end is limited, so unlike the source's own volume a scale above 1 passes
        // and makes the one-shot louder.
        const float scale = std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f);
        Channel().PlayOneShot(channel_, std::move(clip), scale);
    }
}

int AudioSource::OneShotsPlaying() const {
    return View().oneShots;
}

void AudioSource::OnDeactivated() {
    // MayPlay only guards the start of a sound; this ends one already running when the source is
    // deactivated.
    Stop();
}

}  // namespace engine
