#pragma once
// The 3D view's shaders, written once for GLSL 3.30 and GLSL ES 3.00 (ShaderProgram puts the
// version line in front). Everything a software rasterizer would pay for per pixel is done per
// vertex instead: the light (a key light, sky-and-ground ambient, a highlight and a passing glint
// on shiny surfaces) and the fog, already mixed into the colour; the fragment shader only writes
// it, or multiplies it by one texel.
//
// Each instance is a chunk of a mesh (MeshAtlas) placed by its model's matrix: the vertex shader
// reads the chunk's vertices from the atlas by the chunk's first vertex and its own number.

namespace render::shaders {

// Instance attributes and the atlas's layout, shared by the renderer.
inline constexpr int kRowAttribute = 0; // three rows of the model's matrix
inline constexpr int kTintAttribute = 3;
inline constexpr int kFirstAttribute = 4;

inline constexpr const char* kTexturedDefine = "#define TEXTURED\n";

inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec4 aRow0;
layout(location = 1) in vec4 aRow1;
layout(location = 2) in vec4 aRow2;
layout(location = 3) in vec4 aTint;
layout(location = 4) in int aFirst;
uniform highp usampler2D uVertices;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uToSun;
uniform vec3 uSunLight;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uHaze;
uniform vec2 uFog; // where the fog starts and where it is whole
uniform float uTime;
#ifdef TEXTURED
out vec4 vLit;   // the lit colour less the fog's share, and the alpha
out vec4 vTexel; // where in which layer of the textures, and the fog's share
#else
out vec4 vColour;
#endif

vec3 unpackNormal(uint n) {
    ivec3 i = ivec3(int(n << 22u) >> 22, int(n << 12u) >> 22, int(n << 2u) >> 22);
    return vec3(i) / 511.0;
}

vec4 unpackColour(uint c) {
    return vec4(uvec4(c, c >> 8u, c >> 16u, c >> 24u) & 255u) / 255.0;
}

void main() {
    // the atlas holds 1024 vertices a row, two texels each
    int index = aFirst + gl_VertexID;
    ivec2 texel = ivec2((index % 1024) * 2, index / 1024);
    uvec4 a = texelFetch(uVertices, texel, 0);
    uvec4 b = texelFetch(uVertices, texel + ivec2(1, 0), 0);
    vec4 local = vec4(uintBitsToFloat(a.xyz), 1.0);
    vec3 world = vec3(dot(aRow0, local), dot(aRow1, local), dot(aRow2, local));
    vec3 n = unpackNormal(a.w);
    vec3 normal = normalize(vec3(dot(aRow0.xyz, n), dot(aRow1.xyz, n), dot(aRow2.xyz, n)));
    vec4 colour = unpackColour(b.x) * aTint;

    vec3 light = mix(uGroundLight, uSkyLight, normal.y * 0.5 + 0.5) + uSunLight * max(dot(normal, uToSun), 0.0);
    vec3 lit = colour.rgb * light;
    // shiny: the key light's highlight, and a glint that sweeps over now and then
    float shiny = float((b.w >> 8u) & 1u);
    vec3 toCamera = normalize(uCamera - world);
    float highlight = pow(max(dot(normal, normalize(uToSun + toCamera)), 0.0), 24.0);
    float glint = pow(max(sin(uTime * 2.5 + dot(world, vec3(1.3, 2.1, 0.25))), 0.0), 12.0);
    lit += vec3(shiny * (highlight * 0.7 + glint * 0.6));

    float fog = clamp((distance(world, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
#ifdef TEXTURED
    vLit = vec4(lit * (1.0 - fog), colour.a);
    vTexel = vec4(uintBitsToFloat(b.yz), float(b.w & 255u), fog);
#else
    vColour = vec4(mix(lit, uHaze, fog), colour.a);
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kPlainFragment = R"(
in vec4 vColour;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = vColour;
}
)";

inline constexpr const char* kTexturedFragment = R"(
in vec4 vLit;
in vec4 vTexel;
uniform mediump sampler2DArray uTextures;
uniform vec3 uHaze;
layout(location = 0) out vec4 oColour;
void main() {
    vec4 t = texture(uTextures, vTexel.xyz);
    oColour = vec4(t.rgb * vLit.rgb + uHaze * vTexel.w, t.a * vLit.a);
}
)";

// The sky: a strip of bands on the far plane from the horizon (uFoot, a height on the screen) to
// the top of the screen, each corner coloured by how far above the horizon it looks, from the haze
// the fog fades into, up through the sky's blue to its top. Drawn after the solid looks, it fills
// only what they left; below the horizon the screen is cleared to the haze already.
inline constexpr int kSkyBands = 8;
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uHaze;
uniform vec3 uSkyLow;
uniform vec3 uSkyTop;
uniform float uBands;
uniform float uFoot;
out vec3 vColour;
void main() {
    vec2 ndc = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, mix(uFoot, 1.0, float(gl_VertexID / 2) / uBands));
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec3 look = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = clamp(look.y, 0.0, 1.0);
    vColour = mix(mix(uHaze, uSkyLow, smoothstep(0.0, 0.12, up)), uSkyTop, smoothstep(0.1, 0.7, up));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColour;
layout(location = 0) out vec4 oColour;
void main() {
    oColour = vec4(vColour, 1.0);
}
)";

} // namespace render::shaders
