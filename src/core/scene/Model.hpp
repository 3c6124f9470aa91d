#pragma once
// What the renderer draws for an object: a model's mesh in the object's frame. The mesh is made by
// code the first time a front end needs it, so a headless game never makes one; every copy of a
// template shares its template's mesh. A model that belongs to a figure (an object with an
// animation controller above it) says which of the figure's bones it is or rides, so the front
// end's animator can pose it.

#include "core/scene/Behaviour.hpp"
#include "core/scene/MeshBuilder.hpp"

namespace core {

// A mesh made by a function: kept as a constant beside the content that uses it.
class MeshSource {
public:
    using Build = void (*)(MeshBuilder&);
    constexpr explicit MeshSource(Build build) : build_(build) {}
    // The mesh seen near, or (not `detailed`) the lighter one seen from afar.
    Mesh make(bool detailed = true) const {
        MeshBuilder builder(detailed);
        build_(builder);
        return builder.take();
    }

private:
    Build build_;
};

// The bones of a figure. A bone part's object stands at the joint it turns about (the body's at the
// hips, a thigh's at the hip, a shin's at the knee); a shin or a forearm turns with the thigh or
// upper arm above it, the head and the arms with the body. Anything else of the figure rides the
// body, or the bone it names.
enum class Limb {
    None, // rides the body
    Body,
    Head,
    LeftThigh,
    LeftShin,
    RightThigh,
    RightShin,
    LeftUpperArm,
    LeftForearm,
    RightUpperArm,
    RightForearm,
    Count,
};

class Model : public Behaviour {
public:
    Model() = default;
    explicit Model(const MeshSource& source) : mesh(&source) {}

    const MeshSource* mesh = nullptr;
    // The mesh stretched along each axis, for a look whose size is known only as it is built (a
    // test's track as long as it is asked for).
    Vec3 stretch{1.0f};
    Limb limb = Limb::None;
    // Lies on whatever solid is below where it stands (a contact shadow), whatever its height.
    bool onFloor = false;
    // Seen through while it stands between the camera and what the camera follows, and left out
    // while it is nearer to the camera than the camera can show. The yard around the camera (its
    // ground, its walls, what stands beyond them) is never in the way and keeps its colour, and
    // neither is a look drawn over the screens (it is part of what the screen shows).
    bool clearsTheView = true;
    // A short effect: from the moment it first shows, it grows and fades over this many seconds.
    float burstSeconds = 0.0f;

    // When the look is drawn: the scene's looks (the geometry queue) before the screens, and those
    // in a queue after the screens' over them (a 3D figure standing on a screen).
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kScreensQueue = 3000;
    int renderQueue = kGeometryQueue;
    bool overTheScreens() const { return renderQueue > kScreensQueue; }
};

} // namespace core
