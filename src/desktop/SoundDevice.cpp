/*
 * Carries the scene's mixed sound to an SDL queue, one frame at a time. attach routes the scene's
 * audio into the mixer, and endFrame takes out what was mixed and queues it. Without a device the
 * mixer still runs and its samples go nowhere.
 */
#include "desktop/SoundDevice.hpp"

#include "core/audio/AudioSystem.hpp"
#include "core/audio/MixerOutput.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"

namespace desktop {
namespace {

// Played ahead of the game so one slow frame does not run the device dry; more than the limit
// queued (after a long stall) is dropped so sound stays in step with the picture.
constexpr float kLeadSeconds = 0.05f;
constexpr float kMostQueuedSeconds = 0.25f;

} // namespace

SoundDevice::SoundDevice(bool silent) {
    if (silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::info(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        core::Log::info(std::string("no sound device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // 0.05 s at 44100 Hz is 2205 samples of silence, queued before the device is unpaused, as SDL
    // opens it paused.
    const std::vector<float> lead(static_cast<std::size_t>(kLeadSeconds * kRate), 0.0f);
    SDL_QueueAudio(device_, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
    SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    // The output was built on mixer_, so it leaves the scene before the mixer goes. The scene is
    // looked up by id and skipped if not found.
    if (core::Scene* scene = core::Scene::byId(sceneId_))
        if (auto* audio = scene->system<core::AudioSystem>()) audio->setOutput(nullptr);
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::attach(core::Scene& scene) {
    auto* audio = scene.system<core::AudioSystem>();
    if (!audio) return;
    audio->setOutput(std::make_unique<core::MixerOutput>(mixer_));
    sceneId_ = scene.id();
}

void SoundDevice::endFrame(float seconds) {
    const std::span<const float> samples = mixer_.endFrame(seconds);
    if (!device_) return;
    // In bytes, as SDL counts: 0.25 s is 11025 samples, or 44100 bytes. Above that the backlog is
    // cleared and only this frame's samples are queued.
    const auto most = static_cast<Uint32>(kMostQueuedSeconds * kRate * sizeof(float));
    if (SDL_GetQueuedAudioSize(device_) > most) SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

} // namespace desktop
