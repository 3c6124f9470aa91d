/*
 * Turns shapes into vertices and indices appended to one mesh. A shape works out its points,
 * normals and texture coordinates in its own frame, and vertex() applies the current frame and the
 * paint. triangle() then settles the winding from the stored normals, so a shape may list corners
 * in either turn as long as its normals point outward. Frame changes the builder's shared frame
 * for its lifetime, so vertices take whichever frame is current when they are made.
 */
#include "core/scene/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace core {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The two axes across a face whose normal is along `axis`, in the order that textures run.
void acrossAxes(int axis, int& u, int& v) {
    // Height is v on the upright faces: x gives (z, y), z gives (x, y), and only a y face uses (x,
    // z).
    u = axis == 0 ? 2 : 0;
    v = axis == 1 ? 2 : 1;
}

// Ties go to x before y and y before z, so a slope leaning equally to y and z is textured as a y
// face.
int dominantAxis(const Vec3& n) {
    const Vec3 a = glm::abs(n);
    return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

// Drops the normal's main axis and keeps the other two coordinates, in shape units. Slanted faces
// are foreshortened: a 45 degree slope 1.41 long gets only 1 unit of texture.
Vec2 planarUv(const Vec3& local, const Vec3& normal) {
    int u = 0, v = 0;
    acrossAxes(dominantAxis(normal), u, v);
    return {local[u], local[v]};
}

// A point of a smooth profile (radius, height) with its normal (outward, up).
struct Ring {
    Vec2 point;
    Vec2 normal;
};

// Positive when b turns counter-clockwise from a, zero when they are in line.
float cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so an outline corner
// touching a candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise outline: the corners of each triangle, as indices.
std::vector<int> triangulate(std::span<const Vec2> outline) {
    std::vector<int> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<int>(i);
    std::vector<int> out;
    // Each pass clips at most one ear, so n * n passes are ample for a simple outline. The count
    // ends the loop when no ear can be found, as with an outline given clockwise.
    std::size_t guard = left.size() * left.size();
    while (left.size() > 3 && guard-- > 0) {
        const std::size_t n = left.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            const Vec2 &pa = outline[static_cast<std::size_t>(a)], &pb = outline[static_cast<std::size_t>(b)],
                       &pc = outline[static_cast<std::size_t>(c)];
            // Zero is passed over too: a corner on a straight run would make a triangle without
            // area, so it stays in the list for now.
            if (cross2(pb - pa, pc - pb) <= 0.0f) continue; // a reflex corner is no ear
            bool empty = true;
            for (const int other : left)
                if (other != a && other != b && other != c &&
                    insideTriangle(outline[static_cast<std::size_t>(other)], pa, pb, pc)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            // The erase makes n and the neighbours stale, so the scan starts again from the first
            // corner.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Only a list cut down to three closes the outline; if the guard ran out earlier, the
    // remainder is left unfilled.
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

} // namespace

// The placement multiplies on the right, so it acts on a point before the outer frame does. With
// an outer shift of 5 along x and an inner one of 1, the origin lands at 6.
MeshBuilder::Frame::Frame(MeshBuilder& builder, const Mat4& placement) : builder_(builder), saved_(builder.frame_) {
    builder_.frame_ = saved_ * placement;
}

// Puts back the copy taken at construction, so nested frames must end in the reverse of the order
// they began, as scoped locals do.
MeshBuilder::Frame::~Frame() { builder_.frame_ = saved_; }

std::uint32_t MeshBuilder::vertex(const Vec3& local, const Vec3& normal, const Vec2& uv, const Paint& paint) {
    MeshVertex v;
    v.position = Vec3(frame_ * Vec4(local, 1.0f));
    // The inverse transpose keeps normals square to a surface under uneven scale: scaling x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0). The frame must therefore have an inverse,
    // with no axis scaled to zero.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(frame_)));
    v.normal = glm::normalize(normals * normal);
    v.colour = paint.colour;
    // With a repeat of 2, a coordinate of 3 becomes 1.5 repeats; neither part of repeat may be
    // zero.
    v.uv = uv / paint.repeat;
    v.texture = paint.texture;
    v.shiny = paint.shiny;
    mesh_.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// Works on positions and normals already in the mesh's frame, so a mirroring frame, which reverses
// the turn of the corners, is put right here as well.
void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh_.vertices;
    const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The length of face is twice the area, so this drops triangles where that is below 1e-7.
    // Their vertices stay in the mesh and still count in its bounds.
    if (glm::dot(face, face) < 1e-14f) return; // nothing to see: a pole or a point of a cone
    const Vec3 wanted = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(face, wanted) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must run around the quad, as it is split along a to c. Where a and b meet in a pole,
// the first half vanishes and the second still fills the gap.
void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// The first three corners give the normal, so their order decides which side is seen, and they
// must not lie in one line or there is nothing to normalize.
void MeshBuilder::flatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint) {
    flatQuad(a, b, c, d, glm::normalize(glm::cross(b - a, c - a)), paint);
}

void MeshBuilder::flatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n,
                           const Paint& paint) {
    // The order in which arguments are evaluated is unspecified, so the four vertices may be
    // stored in any order; each index still reaches its own corner.
    quad(vertex(a, n, planarUv(a, n), paint), vertex(b, n, planarUv(b, n), paint), vertex(c, n, planarUv(c, n), paint),
         vertex(d, n, planarUv(d, n), paint));
}

void MeshBuilder::panel(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Paint& paint) {
    flatQuad(a, b, c, d, paint);
}

// A fan from the first corner, which is why the outline must be convex: five corners give five
// shared vertices and three triangles. The first three corners must not be in line, since they set
// the normal.
void MeshBuilder::polygon(std::span<const Vec3> corners, const Paint& paint) {
    if (corners.size() < 3) return;
    const Vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    const std::uint32_t first = vertex(corners[0], n, planarUv(corners[0], n), paint);
    std::uint32_t previous = vertex(corners[1], n, planarUv(corners[1], n), paint);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const std::uint32_t next = vertex(corners[i], n, planarUv(corners[i], n), paint);
        triangle(first, previous, next);
        previous = next;
    }
}

// Zero segments force the radius to zero, so only the six flat faces are made: 24 vertices, 12
// triangles.
void MeshBuilder::box(const Vec3& centre, const Vec3& size, const Paint& paint) {
    roundedBox(centre, size, 0.0f, paint, 0);
}

void MeshBuilder::roundedBox(const Vec3& centre, const Vec3& size, float radius, const Paint& paint, int segments) {
    const Vec3 half = size * 0.5f;
    // The rounding stops at the smallest half size: a box of 2 by 1 by 4 with radius 0.8 gets 0.5.
    // Its inner height is then 0, and the faces that shrink to lines are dropped by triangle().
    const float r = segments > 0 ? std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z})) : 0.0f;
    const Vec3 inner = half - Vec3(r);
    // the faces, inset by the rounding
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            int u = 0, v = 0;
            acrossAxes(axis, u, v);
            Vec3 corner[4];
            // One turn serves all six faces; on half of them it is clockwise from outside, and
            // triangle() swaps it to suit the outward normal.
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k][axis] = side * half[axis];
                corner[k][u] = us[k] * inner[u];
                corner[k][v] = vs[k] * inner[v];
                // The centre goes in before texture coordinates are taken, so a texture runs on
                // across boxes set side by side in one frame.
                corner[k] += centre;
            }
            Vec3 outward(0.0f);
            outward[axis] = side;
            flatQuad(corner[0], corner[1], corner[2], corner[3], outward, paint);
        }
    if (r <= 0.0f) return;
    // a point of a corner's rounding: out from the inner box's corner towards `signs`, along `dir`
    const auto around = [&](const Vec3& signs, const Vec3& dir) {
        const Vec3 n = glm::normalize(dir);
        const Vec3 p = centre + signs * inner + n * r;
        return vertex(p, n, planarUv(p, n), paint);
    };
    // the edges: a strip along each, turning from one face to the next
    for (int along = 0; along < 3; ++along) {
        const int a = (along + 1) % 3, b = (along + 2) % 3;
        for (const float sa : {-1.0f, 1.0f})
            for (const float sb : {-1.0f, 1.0f})
                for (int s = 0; s < segments; ++s) {
                    const auto dirAt = [&](int step, float end) {
                        // A quarter turn from axis a to axis b: two segments give 0, 45 and 90
                        // degrees. The direction is also the normal, so even a single-step bevel
                        // is shaded as a curve.
                        const float t = 0.5f * kPi * static_cast<float>(step) / static_cast<float>(segments);
                        Vec3 d(0.0f);
                        d[a] = sa * std::cos(t);
                        d[b] = sb * std::sin(t);
                        Vec3 p = centre;
                        p[a] += sa * inner[a];
                        p[b] += sb * inner[b];
                        p[along] += end * inner[along];
                        return std::pair{p + d * r, d};
                    };
                    const auto [p0, n0] = dirAt(s, -1.0f);
                    const auto [p1, n1] = dirAt(s + 1, -1.0f);
                    const auto [p2, n2] = dirAt(s + 1, 1.0f);
                    const auto [p3, n3] = dirAt(s, 1.0f);
                    quad(vertex(p0, n0, planarUv(p0, n0), paint), vertex(p1, n1, planarUv(p1, n1), paint),
                         vertex(p2, n2, planarUv(p2, n2), paint), vertex(p3, n3, planarUv(p3, n3), paint));
                }
    }
    // the corners: an eighth of a sphere each, on a triangular grid
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                const Vec3 signs(sx, sy, sz);
                const auto at = [&](int i, int j) {
                    // The weights i, j and k add up to segments, so the direction is never zero,
                    // and signs mirrors it into this corner's octant.
                    const int k = segments - i - j;
                    return around(signs,
                                  signs * Vec3(static_cast<float>(k), static_cast<float>(i), static_cast<float>(j)));
                };
                for (int i = 0; i < segments; ++i)
                    for (int j = 0; j + i < segments; ++j) {
                        triangle(at(i, j), at(i + 1, j), at(i, j + 1));
                        // Fills the gap between neighbouring triangles where the grid still has a
                        // point at (i + 1, j + 1). Two segments give three triangles above and one
                        // here, four in all.
                        if (i + j + 2 <= segments) triangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                    }
            }
}

void MeshBuilder::lathe(std::span<const Vec2> profile, const Vec3& centre, const Paint& paint, int segments) {
    if (profile.size() < 2 || segments < 3) return;
    const auto ringVertex = [&](const Vec2& point, const Vec2& normal, int s) {
        // Angle 0 faces +z and turns towards +x. Step s may equal segments: that repeats the first
        // position, but with the texture at the full circumference instead of back at 0.
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 radial(std::sin(a), 0.0f, std::cos(a));
        const Vec3 p = centre + radial * point.x + Vec3(0.0f, point.y, 0.0f);
        const Vec3 n = radial * normal.x + Vec3(0.0f, normal.y, 0.0f);
        const float around = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi * point.x;
        return vertex(p, n, Vec2(around, point.y), paint);
    };
    // each step of the profile is a band of its own, with the step's own normal
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 lo = profile[i], hi = profile[i + 1];
        const Vec2 along = hi - lo;
        // A repeated point has no direction to take a normal from.
        if (glm::length(along) < 1e-6f) continue;
        // A step straight up, (0, 1), gives (1, 0), and a step inward, (-1, 0), gives (0, 1),
        // facing up. A profile listed top to bottom would face inward.
        const Vec2 normal = glm::normalize(Vec2(along.y, -along.x)); // outward of a profile going up
        for (int s = 0; s < segments; ++s)
            quad(ringVertex(lo, normal, s), ringVertex(lo, normal, s + 1), ringVertex(hi, normal, s + 1),
                 ringVertex(hi, normal, s));
    }
    // closed ends
    for (const bool top : {false, true}) {
        const Vec2 end = top ? profile.back() : profile.front();
        // An end on the axis already meets in a point and needs no disc.
        if (end.x <= 1e-5f) continue;
        const Vec2 up(0.0f, top ? 1.0f : -1.0f);
        const std::uint32_t middle =
            vertex(centre + Vec3(0.0f, end.y, 0.0f), Vec3(0.0f, up.y, 0.0f), Vec2(0.0f), paint);
        for (int s = 0; s < segments; ++s)
            triangle(middle, ringVertex(end, up, s), ringVertex(end, up, s + 1));
    }
}

void MeshBuilder::sphere(const Vec3& centre, const Vec3& size, const Paint& paint, int segments, int rings) {
    // The shape below is a ball of diameter 1 about the origin, and this frame stretches and moves
    // it. No part of size may be zero, as vertex() inverts the frame.
    const Frame f(*this, glm::scale(glm::translate(Mat4(1.0f), centre), size));
    std::vector<Vec2> points;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the bottom
        points.emplace_back(0.5f * std::sin(polar), -0.5f * std::cos(polar));
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](int ring, int seg) {
                const float a = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
                const Vec2 pr = points[static_cast<std::size_t>(ring)];
                const Vec3 p(pr.x * std::sin(a), pr.y, pr.x * std::cos(a));
                // About the origin, a point of the ball is also its normal direction; vertex()
                // corrects it for the stretch and its length. Texture coordinates run from 0 to 1
                // around and upward, so the paint's repeat divides the whole ball, not metres.
                return vertex(p, p, Vec2(static_cast<float>(seg) / static_cast<float>(segments), pr.y + 0.5f), paint);
            };
            quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
}

void MeshBuilder::capsule(const Vec3& centre, float diameter, float height, const Paint& paint, int segments) {
    const float r = diameter * 0.5f;
    // Half the straight part: diameter 1 and height 3 give 1, with the poles at 1.5 either way. A
    // height below the diameter gives 0, leaving a full ball of that diameter.
    const float middle = std::max(height * 0.5f - r, 0.0f);
    const int capRings = std::max(segments / 4, 2);
    // the profile, bottom pole to top pole, with smooth normals: each end a half sphere
    std::vector<Ring> rings;
    for (int i = 0; i <= capRings; ++i) {
        const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        rings.push_back({{r * std::sin(t), -middle - r * std::cos(t)}, {std::sin(t), -std::cos(t)}});
    }
    // Starts again at the widest ring, so the band between the two half spheres is the straight
    // side. With middle at 0 that band has no height and triangle() drops it.
    for (int i = 0; i <= capRings; ++i) {
        const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        rings.push_back({{r * std::cos(t), middle + r * std::sin(t)}, {std::cos(t), std::sin(t)}});
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const auto at = [&](const Ring& ring, int seg) {
                const float a = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
                const Vec3 radial(std::sin(a), 0.0f, std::cos(a));
                const Vec3 p = centre + radial * ring.point.x + Vec3(0.0f, ring.point.y, 0.0f);
                const Vec3 n = radial * ring.normal.x + Vec3(0.0f, ring.normal.y, 0.0f);
                return vertex(p, n, Vec2(static_cast<float>(seg) / static_cast<float>(segments), ring.point.y), paint);
            };
            quad(at(rings[i], s), at(rings[i], s + 1), at(rings[i + 1], s + 1), at(rings[i + 1], s));
        }
}

void MeshBuilder::cylinder(const Vec3& centre, float diameter, float height, const Paint& paint, int segments) {
    const float r = diameter * 0.5f, h = height * 0.5f;
    // One upright step makes the side, and lathe() closes both ends because their radius is above
    // zero.
    const Vec2 profile[] = {{r, -h}, {r, h}};
    lathe(profile, centre, paint, segments);
}

void MeshBuilder::ramp(const Vec3& centre, const Vec3& size, const Paint& paint) {
    const Vec3 h = size * 0.5f;
    const Vec3 bl = centre + Vec3(-h.x, -h.y, -h.z), br = centre + Vec3(h.x, -h.y, -h.z); // the low edge
    const Vec3 fl = centre + Vec3(-h.x, -h.y, h.z), fr = centre + Vec3(h.x, -h.y, h.z);
    const Vec3 tl = centre + Vec3(-h.x, h.y, h.z), tr = centre + Vec3(h.x, h.y, h.z);
    // The normals of these three faces come from the corner order itself, so each list must turn
    // counter-clockwise seen from outside; triangle() cannot tell a reversed list from a face
    // meant to look inward.
    flatQuad(bl, tl, tr, br, paint); // the slope
    flatQuad(bl, br, fr, fl, paint); // the bottom
    flatQuad(fl, fr, tr, tl, paint); // the high end
    // The left and right sides, also ordered to face outward. The size must be above zero along
    // each axis, or the normals have no direction.
    for (const auto& [a, b, c] : {std::tuple{bl, fl, tl}, std::tuple{br, tr, fr}}) {
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        triangle(vertex(a, n, planarUv(a, n), paint), vertex(b, n, planarUv(b, n), paint),
                 vertex(c, n, planarUv(c, n), paint));
    }
}

void MeshBuilder::extrusion(std::span<const Vec2> outline, float back, float front, const Paint& paint) {
    if (outline.size() < 3) return;
    // the sides, one flat band per edge of the outline, textured along its length
    float along = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point to the first, so the outline need not repeat its start.
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec2 edge = b - a;
        const float length = glm::length(edge);
        if (length < 1e-6f) continue;
        // An edge running along +x at the bottom, (1, 0), gives (0, -1), facing down.
        const Vec3 n(edge.y / length, -edge.x / length, 0.0f); // outward of a counter-clockwise outline
        const auto at = [&](const Vec2& p, float z, float u) { return vertex(Vec3(p, z), n, Vec2(u, z), paint); };
        quad(at(a, back, along), at(b, back, along + length), at(b, front, along + length), at(a, front, along));
        // Carrying the length on keeps the texture running around the corners: on a square of side
        // 1, the fourth band spans 3 to 4.
        along += length;
    }
    // the two ends
    const std::vector<int> corners = triangulate(outline);
    for (const float z : {back, front}) {
        // Tells the ends apart by value, so back must be less than front for both to face outward.
        // The triangles turn counter-clockwise in x and y, and triangle() swaps those of the back
        // end.
        const Vec3 n(0.0f, 0.0f, z == front ? 1.0f : -1.0f);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            std::uint32_t k[3];
            for (int j = 0; j < 3; ++j) {
                const Vec2 p = outline[static_cast<std::size_t>(corners[i + static_cast<std::size_t>(j)])];
                k[j] = vertex(Vec3(p, z), n, p, paint);
            }
            triangle(k[0], k[1], k[2]);
        }
    }
}

} // namespace core
