#include "content/SoundContent.hpp"

#include <array>
#include <future>
#include <memory>

#include "content/SoundSynth.hpp"
#include "core/audio/AudioSource.hpp"
#include "core/scene/Scene.hpp"
#include "flow/Soundmanager.hpp"
#include "game/Vocabulary.hpp"

namespace content {
namespace {

struct Sound {
    std::string_view player; // the child's name
    std::string_view clip;   // the manager's field
    float seconds;
    float volume;
    bool loop;
};
// The music loops quietly under everything (its clip is one lap of its eight-second tune: a second
// lap would only repeat it, at twice the memory and making time); the siren and the fanfare are
// long, the rest short.
constexpr std::array<Sound, 9> kSounds{{
    {names::backgroud, "backgrod", 8.0f, 0.45f, true},
    {names::police, "police", 2.0f, 0.8f, false},
    {names::slide, "slide", 0.25f, 0.6f, false},
    {names::coin, "coin", 0.2f, 0.6f, false},
    {names::rung, "rung", 0.6f, 0.9f, false},
    {names::Getitem, "Getitem", 0.5f, 0.8f, false},
    {names::Uiclick, "UIclick", 0.08f, 0.7f, false},
    {names::PlayAgian, "PlayAgian", 1.0f, 0.8f, false},
    {names::newhighscore, "newhighscore", 2.5f, 0.9f, false},
}};

core::AudioClipPtr makeClip(const Sound& sound) {
    auto clip = std::make_shared<core::AudioClip>();
    clip->name = std::string(sound.clip);
    clip->sampleRate = kSynthRate;
    clip->samples = synthesiseSound(sound.player, sound.seconds);
    return clip;
}

using Clips = std::array<core::AudioClipPtr, kSounds.size()>;

// Made once a process: on a thread of their own from the first call on, or where the program has
// one thread only (the web page) when they are first needed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kMaking = std::launch::deferred;
#else
constexpr std::launch kMaking = std::launch::async;
#endif

const std::shared_future<Clips>& clipsInTheMaking() {
    static const std::shared_future<Clips> made = std::async(kMaking, [] {
                                                      Clips out;
                                                      for (std::size_t i = 0; i < kSounds.size(); ++i)
                                                          out[i] = makeClip(kSounds[i]);
                                                      return out;
                                                  }).share();
    return made;
}

const Clips& clips() { return clipsInTheMaking().get(); }

} // namespace

core::AudioClipPtr soundClip(std::string_view name) {
    for (const core::AudioClipPtr& clip : clips())
        if (clip->name == name) return clip;
    return nullptr;
}

void startMakingSounds() { clipsInTheMaking(); }

void registerSoundStatics() {
    Soundmanager::registerStatics();
    Soundmanager::registerStateDump();
}

void buildSoundmanager(core::Scene& scene) {
    core::SceneObject& manager = scene.create("Soundmanager", nullptr);
    for (std::size_t i = 0; i < kSounds.size(); ++i) {
        auto& source = scene.create(kSounds[i].player, &manager).add<core::AudioSource>();
        source.clip = clips()[i];
        source.setVolume(kSounds[i].volume);
        source.loop = kSounds[i].loop;
    }
    manager.add<Soundmanager>();
}

} // namespace content
