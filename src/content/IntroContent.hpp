#pragma once
// Scene content of the intro: the stretch of yard the menu looks at, where the run begins. Two
// shunting engines stand on crossing tracks ahead of the start with the crossing gate down; when a
// run starts the gate goes and the engines drive off to either side. The crossing's signals blink,
// a paint can sprays the engine that passes it, a coin sign turns on its pole, and a few coins lie
// one lane over from the start for the first steps of the run.

namespace core {
class Scene;
}

namespace content {

// The intro's scenery lies before this z (the coin sign at 40 is its farthest piece, the crossings'
// rails run across at 24 and 31): a camera past it sees none of it.
inline constexpr float kIntroSceneryEndZ = 45.0f;

// Inside Scene::build, after registerPickupPrefabs: "mapitro" with the scenery root
// "mapitroativer", the engines under "muvingship" and the gate "CSSidie"; the coins as separate
// copies of the intro coin.
void buildIntro(core::Scene& scene);

} // namespace content
