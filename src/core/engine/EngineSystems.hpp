#pragma once
// The engine's frame systems, added to a scene when it is created, in the order they run in
// frame step 6: tweens and fades, then animation parameters and the IK pass, then sound; the
// widget system routes clicks right after the frame's input. Also makes the state dump show the
// widgets under "ui".

namespace core {

class Scene;

void installEngineSystems(Scene& scene);

} // namespace core
