#pragma once
// Moves the process-wide services on once per frame from the scene's loop: downloads right after
// the frame's input (so a routine waiting on one resumes in the same frame's routine step), and the
// saved store's kept writes with them; ads with the frame's real time in the frame-system step (ads
// play while the game is paused).
//
//   scene.addSystem(std::make_unique<core::ServicePollSystem>());

#include "core/scene/Scene.hpp"

namespace core {

class AdsMediation;
class HttpClient;

class ServicePollSystem : public FrameSystem {
public:
    // The process-wide client and ads component (whichever is the process's at each frame).
    ServicePollSystem();
    explicit ServicePollSystem(HttpClient& http, AdsMediation* ads = nullptr) : http_(http), ads_(ads) {}

    void afterInput(Scene& scene) override;
    void advance(Scene& scene) override;

private:
    HttpClient& http_;
    AdsMediation* ads_;
    bool processAds_ = false;
};

} // namespace core
