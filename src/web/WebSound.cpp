#include "web/WebSound.hpp"

#include "core/audio/AudioSystem.hpp"
#include "core/audio/MixerOutput.hpp"
#include "core/base/Log.hpp"
#include "core/scene/Scene.hpp"
#include "web/Browser.hpp"

namespace web {
namespace {

// Queued ahead of the game so one slow frame does not leave a gap; after a long stall (the page
// hidden) the queue starts afresh rather than playing behind the picture.
constexpr double kLeadSeconds = 0.05;
constexpr double kMostQueuedSeconds = 0.25;
// The rate the mixer runs at where the page has no audio (it then mixes into nothing).
constexpr int kSilentRate = 44100;

} // namespace

WebSound::WebSound() : rate_(railyard_audio_rate()), mixer_(rate_ > 0 ? rate_ : kSilentRate) {
    if (rate_ <= 0) core::Log::info("no sound: the browser has no Web Audio");
}

WebSound::~WebSound() {
    if (core::Scene* scene = core::Scene::byId(sceneId_))
        if (auto* audio = scene->system<core::AudioSystem>()) audio->setOutput(nullptr);
}

void WebSound::attach(core::Scene& scene) {
    auto* audio = scene.system<core::AudioSystem>();
    if (!audio) return;
    audio->setOutput(std::make_unique<core::MixerOutput>(mixer_));
    sceneId_ = scene.id();
}

void WebSound::endFrame(float seconds) {
    const std::span<const float> samples = mixer_.endFrame(seconds);
    if (rate_ > 0)
        railyard_audio_queue(samples.data(), static_cast<int>(samples.size()), kLeadSeconds, kMostQueuedSeconds);
}

} // namespace web
