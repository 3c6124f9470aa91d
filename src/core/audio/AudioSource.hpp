#pragma once
// A sound player on a scene object: a clip, volume, looping, pitch and mute; play from the start,
// pause and continue, stop. Playback runs in real time, so sounds keep going while the game is
// paused unless they are paused themselves. Deactivating the object stops it. The AudioSystem
// moves the playback on each frame and feeds the output.

#include <cstddef>

#include "core/audio/AudioClip.hpp"
#include "core/scene/Behaviour.hpp"

namespace core {

class AudioOutput;

class AudioSource final : public Behaviour {
public:
    static constexpr float kMaxPitch = 3.0f;

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;

    float volume() const { return volume_; }
    void setVolume(float volume);
    // Playback speed (and so the pitch), 0..kMaxPitch; 1 plays the clip as it is.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);

    // From the start; a sound already playing restarts. A player without a clip, or one that is
    // not active and enabled, plays nothing.
    void play();
    void pause();
    // Continues a paused sound where it was.
    void unPause();
    void stop();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Playback position in samples of the clip and in seconds.
    double position() const { return position_; }
    float time() const;

    // Moves the playback on by `seconds` of real time, telling the output what played.
    void advance(float seconds, AudioOutput& output);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void report(AudioOutput& output, double from, double to) const;

    State state_ = State::Stopped;
    double position_ = 0.0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

} // namespace core
