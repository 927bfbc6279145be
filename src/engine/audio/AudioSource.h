// AudioSource: plays one clip at a time from its object, and one-shots over it.
//
// Play starts from Time(): 0 at first, after Stop and after the clip has ended; wherever
// SetTime moved it; or where Pause left it. Calling Play on a playing source changes nothing.
// Setting a clip stops the source and rewinds it. What a source asks of the mixer shows at
// once in IsPlaying and Time; the clip's end shows in the first frame after it ended.
//
// A source plays only while its object is active and the source enabled: deactivating it
// stops it. Nothing plays by itself.
#pragma once

#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    void Play();
    void Pause();
    // Continues after Pause; a stopped source stays stopped.
    void UnPause();
    // Stops the clip and the one-shots, and rewinds.
    void Stop();
    // The clip is playing: false while paused, once stopped or ended, and without a clip.
    // One-shots do not count.
    bool IsPlaying() const;
    // Seconds into the clip.
    double Time() const;
    // Moves to `seconds` into the clip (held between 0 and its length), playing or not.
    void SetTime(double seconds);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0 to 1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // A muted source plays on, silently.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore);

    // Plays `clip` once over whatever the source plays, at the source's volume times
    // `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    int OneShotsPlaying() const;

    void OnDeactivated() override;

private:
    Mixer& Channel();
    Mixer::ChannelView View() const;
    bool MayPlay(const char* what) const;
    void SendGain();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<Mixer> mixer_;  // taken at first use
    Mixer::ChannelId channel_ = 0;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool ignoreListenerVolume_ = false;
};

}  // namespace engine
