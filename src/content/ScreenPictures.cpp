#include "content/ScreenPictures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace content::pictures {
namespace {

constexpr int kSize = 128;
constexpr float kCentre = (kSize - 1) * 0.5f;
constexpr std::uint8_t kOpaque = 255;

// A white picture, opaque where `inside(x, y)` holds (x to the right, y down from the top).
template <class Inside> core::PicturePtr paint(Inside inside) {
    auto picture = std::make_shared<core::Picture>();
    picture->width = picture->height = kSize;
    picture->rgba.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!inside(static_cast<float>(x), static_cast<float>(y))) continue;
            std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = p[3] = kOpaque;
        }
    return picture;
}

// The arrow: a shaft from the left, a head to the right tip.
constexpr float kShaftFrom = 8.0f, kShaftTo = 80.0f, kShaftHalfWidth = 14.0f;
constexpr float kHeadFrom = 72.0f, kTip = 124.0f, kHeadSlope = 0.9f;

bool inArrow(float x, float y) {
    const float dy = std::abs(y - kCentre);
    const bool shaft = x >= kShaftFrom && x < kShaftTo && dy < kShaftHalfWidth;
    const bool head = x >= kHeadFrom && x < kTip && dy < (kTip - x) * kHeadSlope;
    return shaft || head;
}

// The badge: a ring round a speaker (a box and a flare opening to the right).
constexpr float kRingOuter = 62.0f, kRingInner = 54.0f;
constexpr float kBoxFrom = 34.0f, kBoxTo = 54.0f, kBoxHalfHeight = 14.0f;
constexpr float kFlareTo = 84.0f, kFlareWiden = 0.9f;
// The stroke through the badge, corner to corner.
constexpr float kStrokeHalfWidth = 5.0f;

bool inBadge(float x, float y) {
    const float dx = x - kCentre, dy = y - kCentre;
    const float r = std::sqrt(dx * dx + dy * dy);
    const bool ring = r < kRingOuter && r >= kRingInner;
    const bool box = x >= kBoxFrom && x < kBoxTo && std::abs(dy) < kBoxHalfHeight;
    const bool flare = x >= kBoxTo && x < kFlareTo && std::abs(dy) < kBoxHalfHeight + (x - kBoxTo) * kFlareWiden;
    return ring || box || flare;
}

bool onStroke(float x, float y) {
    return std::abs((x - kCentre) - (y - kCentre)) < kStrokeHalfWidth * std::sqrt(2.0f) &&
           std::hypot(x - kCentre, y - kCentre) < kRingInner;
}

bool inDisc(float x, float y) { return std::hypot(x - kCentre, y - kCentre) < kCentre; }

// The coin: a disc with a ring pressed into its face.
constexpr float kCoinRimOuter = 48.0f, kCoinRimInner = 42.0f;

bool inCoin(float x, float y) {
    const float r = std::hypot(x - kCentre, y - kCentre);
    return r < kCentre && !(r < kCoinRimOuter && r >= kCoinRimInner);
}

// The video: a rounded screen with a play triangle cut out of it.
constexpr float kScreenHalfWidth = 60.0f, kScreenHalfHeight = 44.0f;
constexpr float kPlayFrom = 48.0f, kPlayTo = 88.0f, kPlaySlope = 0.55f;

bool inVideo(float x, float y) {
    const float dy = std::abs(y - kCentre);
    const bool screen = std::abs(x - kCentre) < kScreenHalfWidth && dy < kScreenHalfHeight;
    const bool play = x >= kPlayFrom && x < kPlayTo && dy < (kPlayTo - x) * kPlaySlope;
    return screen && !play;
}

// A picture in a colour whose opacity at each pixel is `alpha(x, y)`, 0..1.
template <class Alpha> core::PicturePtr paintColour(const core::Colour& colour, Alpha alpha) {
    auto picture = std::make_shared<core::Picture>();
    picture->width = picture->height = kSize;
    picture->rgba.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * kOpaque));
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = channel(colour.r);
            p[1] = channel(colour.g);
            p[2] = channel(colour.b);
            p[3] = channel(colour.a * alpha(static_cast<float>(x), static_cast<float>(y)));
        }
    return picture;
}

// The plate's corners are quarter circles of this radius.
constexpr float kCornerRadius = 28.0f;

float plateAlpha(float x, float y) {
    const float cx = std::clamp(x, kCornerRadius, kSize - 1 - kCornerRadius);
    const float cy = std::clamp(y, kCornerRadius, kSize - 1 - kCornerRadius);
    return std::hypot(x - cx, y - cy) < kCornerRadius ? 1.0f : 0.0f;
}

float glowAlpha(float x, float y) {
    const float r = std::hypot(x - kCentre, y - kCentre) / kCentre;
    return 1.0f - std::clamp(r, 0.0f, 1.0f);
}

} // namespace

core::PicturePtr swipeArrow() {
    static const core::PicturePtr picture = paint(inArrow);
    return picture;
}

core::PicturePtr soundOn() {
    static const core::PicturePtr picture = paint(inBadge);
    return picture;
}

core::PicturePtr soundOff() {
    static const core::PicturePtr picture = paint([](float x, float y) { return inBadge(x, y) || onStroke(x, y); });
    return picture;
}

core::PicturePtr disc() {
    static const core::PicturePtr picture = paint(inDisc);
    return picture;
}

core::PicturePtr coin() {
    static const core::PicturePtr picture = paint(inCoin);
    return picture;
}

core::PicturePtr video() {
    static const core::PicturePtr picture = paint(inVideo);
    return picture;
}

core::PicturePtr plate(const core::Colour& colour) { return paintColour(colour, plateAlpha); }

core::PicturePtr glow(const core::Colour& colour) { return paintColour(colour, glowAlpha); }

} // namespace content::pictures
