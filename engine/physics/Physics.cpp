// Casts and overlap tests with the game's rules (inside origins, back faces, query-only and trigger colliders),
// on Bullet's broadphase with exact tests of our own for each shape; gravity and the layer collision matrix.
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Engine {

// ---- settings ------------------------------------------------------------------------------------------

namespace {
// Gravity and the layer matrix are file-level state shared by the whole process.
// ResetPhysicsSettings puts both back to these defaults, along with queriesHitTriggers.
Vector3 gGravity(0.0f, -9.81f, 0.0f);
// Goes up by one on every accepted SetGravity and every reset, even when the value stays the same,
// so a reader can compare it with the number it last saw instead of comparing vectors.
int gGravityVersion = 0;
// One 32-bit row per layer; bit b of row a set means the pair does not collide. All zero means
// everything collides. IgnoreLayerCollision writes both rows of a pair, so the matrix stays
// symmetric and a lookup needs just one row.
std::array<std::uint32_t, 32> gIgnore{};
// "Infinity" reaches this far: more than any map, and short enough for single-precision box tests.
constexpr float kFarthest = 100000.0f;
}  // namespace

// Read by MakeFilter when a query passes UseGlobal; a query that passes any other value overrides
// it.
bool Physics::queriesHitTriggers = false;

// The version is bumped rather than zeroed: going back to 0 could match a number somebody saved
// earlier and hide the change.
void ResetPhysicsSettings() {
    gGravity = Vector3(0.0f, -9.81f, 0.0f);
    ++gGravityVersion;
    gIgnore.fill(0);
    Physics::queriesHitTriggers = false;
}

int PhysicsGravityVersion() { return gGravityVersion; }

// A layer outside 0..31 has no row, so it counts as colliding with everything, and the range check
// must come before the indexing and the shift. Example: after IgnoreLayerCollision(3, 8, true),
// row 3 is 0x100; shifted right by 8 its low bit is 1, so the answer is false.
bool LayersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return ((gIgnore[a] >> b) & 1u) == 0;
}

Vector3 Physics::gravity() { return gGravity; }

// A vector with a NaN or infinite component is refused with a log line; the old gravity and the
// version both stay as they were.
void Physics::SetGravity(const Vector3& g) {
    if (!IsFinite(g)) {
        Debug::LogError("Physics: gravity must be finite; kept " + Math::ToString(gGravity));
        return;
    }
    gGravity = g;
    ++gGravityVersion;
}

// Either layer out of range leaves the matrix untouched and logs an error. With a equal to b both
// statements hit the same bit, which turns collisions within one layer off or on.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                        ") names a layer outside 0..31");
        return;
    }
    if (ignore) {
        // The shifts use an unsigned 1 so that layer 31 reaches the top bit without overflowing a
        // signed int. Both rows change together, which keeps LayersCollide(a, b) equal to
        // LayersCollide(b, a).
        gIgnore[a] |= 1u << b;
        gIgnore[b] |= 1u << a;
    } else {
        gIgnore[a] &= ~(1u << b);
        gIgnore[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

// The complement of the ignore row: bit n is set when this layer collides with layer n. With just
// layer 8 ignored by layer 3, the mask of 3 is 0xFFFFFEFF. A layer out of range gives an empty
// mask.
int Physics::CollisionMaskOf(int layer) {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(~gIgnore[layer]);
}

// ---- geometry ------------------------------------------------------------------------------------------

namespace {

// Below this a direction component, or a squared length, counts as zero, and the tests take their
// parallel branch instead of dividing by it.
constexpr float kParallel = 1e-12f;

// Finds which region of the triangle p projects into: corners and edges return early, the rest is
// the face. For a=(0,0,0), b=(4,0,0), c=(0,0,4) and p=(1,3,1), va, vb and vc come to 128, 64 and
// 64, so the weights of b and c are 0.25 each and the result is (1,0,1).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // A point beyond edge ab is projected onto that edge. With the same triangle and p=(1,0,-2),
    // d1 is 4, d3 is -12 and vc is -128, so the result lies 4/16 of the way along ab, at (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Reached when p projects inside the face. The three values are proportional to the areas
    // opposite a, b and c, so dividing by their sum turns them into weights.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// First t >= 0 where o + d t enters the sphere (c, r); the origin is outside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
    // Solves the quadratic for a d of unit length, which is why no leading coefficient appears.
    // With o=(-5,0,0), d=(1,0,0), a centre at 0 and r=1: b=-5, q=24, disc=1, so t=5-1=4.
    btVector3 m = o - c;
    float b = m.dot(d);
    float q = m.length2() - r * r;
    // Outside the sphere and moving away from its centre: both roots are behind the origin, so the
    // square root can be skipped.
    if (q > 0 && b > 0) return false;
    float disc = b * b - q;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Ray against a capsule along `axis` (cap centres at +-hs); the origin is outside. Gives t and the outward normal.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, float hs, float r, float& t, btVector3& n) {
    // Takes the nearer of the hits on the cylinder side and on the two cap spheres. t is written
    // even on a miss, when it holds 1e30, so callers must look at the return value first.
    float best = 1e30f;
    bool hit = false;
    btVector3 op = o, dp = d;
    // Dropping the component along the axis turns the side test into a ray against a circle in two
    // dimensions. dp is no longer of unit length, so its squared length a stays in the quadratic.
    op[axis] = 0;
    dp[axis] = 0;
    float a = dp.length2();
    if (a > kParallel) {
        float b = op.dot(dp), c = op.length2() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float tc = (-b - std::sqrt(disc)) / a;
            float y = o[axis] + tc * d[axis];
            // The infinite cylinder counts only between the cap centres. With hs=1 and r=0.5, a
            // ray along +x from (-3,0,0) beside a y axis capsule hits the side at 2.5; from
            // (-3,1.2,0) the side point is rejected and the cap around y=1 gives about 2.54.
            if (tc >= 0 && std::abs(y) <= hs) {
                best = tc;
                n = (op + dp * tc) / r;
                hit = true;
            }
        }
    }
    for (float end : {-hs, hs}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        float ts;
        if (RaySphere(o, d, c, r, ts) && ts < best) {
            best = ts;
            n = (o + d * ts - c) / r;
            hit = true;
        }
    }
    t = best;
    return hit;
}

// The nearest point of the core segment is p's own coordinate along the axis, clamped to the cap
// centres. Comparing the distance with the radius gives the inside and overlap tests for capsules.
float DistanceToSegment(const btVector3& p, int axis, float hs, btVector3* nearest = nullptr) {
    btVector3 s(0, 0, 0);
    s[axis] = std::clamp(p[axis], -hs, hs);
    if (nearest) *nearest = s;
    return (p - s).length();
}

// Front faces only: the first hit along the ray, with its (front) normal.
struct FrontFaceRay : btTriangleRaycastCallback {
    // The base class drops triangles whose back faces the start of the ray, so a ray that starts
    // inside a closed mesh passes out through it unreported.
    FrontFaceRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    bool hit = false;
    btVector3 normal{0, 0, 0};
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        if (fraction < m_hitFraction) {
            hit = true;
            normal = n;
            // Shrinking m_hitFraction, which starts at 1, makes later triangles compete with the
            // best hit so far; triangles come in tree order, not in order of distance.
            m_hitFraction = fraction;
        }
        return m_hitFraction;
    }
};

// A sphere swept against triangles; only front faces approached from the front count.
struct SphereSweepTriangles : btTriangleCallback {
    // o and d are in the collider's own frame and d has unit length, so bestT is a distance.
    // Starting bestT at maxT makes Consider reject anything beyond the cast without a separate
    // check.
    btVector3 o, d;
    float r, maxT;
    bool hit = false;
    float bestT;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    SphereSweepTriangles(const btVector3& o_, const btVector3& d_, float r_, float maxT_)
        : o(o_), d(d_), r(r_), maxT(maxT_), bestT(maxT_) {}

    void Consider(float t, const btVector3& n, const btVector3& p) {
        // Negative times lie behind the start. A tie replaces the earlier hit, which also lets a
        // contact at exactly maxT count, as bestT starts there.
        if (t >= 0 && t <= bestT) {
            bestT = t;
            normal = n;
            point = p;
            hit = true;
        }
    }
    void processTriangle(btVector3* tri, int, int) override {
        const btVector3 &a = tri[0], &b = tri[1], &c = tri[2];
        btVector3 n = (b - a).cross(c - a);
        // A triangle of practically no area has no usable normal, and normalizing it would divide
        // by almost zero.
        if (n.length2() < 1e-20f) return;
        n.normalize();
        float dn = d.dot(n);
        float s0 = (o - a).dot(n);
        if (dn >= 0 || s0 < 0) return;  // moving away from the front, or starting behind: a back face
        // Time at which the sphere first touches the triangle's plane. With the centre 3 above it,
        // r=0.5 and a drop straight down, tp is 2.5. A negative tp means the sphere already cuts
        // the plane, so just edges and corners can still be met.
        float tp = (s0 - r) / -dn;
        if (tp >= 0) {
            btVector3 centre = o + d * tp;
            btVector3 onPlane = centre - n * r;
            // The touch point lies inside the triangle exactly when its closest point on the
            // triangle is itself; a small tolerance absorbs rounding. Nothing on the same triangle
            // can be touched earlier than its plane, so the edge tests are skipped.
            if (ClosestOnTriangle(onPlane, a, b, c).distance2(onPlane) < 1e-10f) {
                Consider(tp, n, onPlane);
                return;
            }
        }
        // Edges and corners.
        const btVector3* v[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            const btVector3& p0 = *v[i];
            const btVector3& p1 = *v[(i + 1) % 3];
            btVector3 e = p1 - p0;
            float len = e.length();
            if (len < 1e-9f) continue;
            btVector3 ax = e / len;
            btVector3 m = o - p0;
            // Taking out the part along the edge reduces the sweep to a ray against an infinite
            // cylinder of radius r around the edge; the check of along then keeps just the stretch
            // between the two end points.
            btVector3 mp = m - ax * m.dot(ax), dpp = d - ax * d.dot(ax);
            float qa = dpp.length2();
            if (qa > kParallel) {
                float qb = mp.dot(dpp), qc = mp.length2() - r * r;
                float disc = qb * qb - qa * qc;
                if (disc >= 0) {
                    float t = (-qb - std::sqrt(disc)) / qa;
                    btVector3 centre = o + d * t;
                    float along = (centre - p0).dot(ax);
                    if (along >= 0 && along <= len) {
                        btVector3 foot = p0 + ax * along;
                        Consider(t, (centre - foot) / r, foot);
                    }
                }
            }
            float t;
            // One corner per edge: the three passes start from a, b and c in turn, so each corner
            // is tested once.
            if (RaySphere(o, d, p0, r, t)) Consider(t, (o + d * t - p0) / r, p0);
        }
    }
};

// Visits the cells of a grid (cells w x l, nx x nz of them, origin at 0) that the ray crosses between tStart and
// tEnd, in order, with the ray's entry and exit times; the visitor returns true to stop.
template <class F>
bool WalkGrid(const btVector3& o, const btVector3& dir, float w, float l, int nx, int nz, float tStart, float tEnd,
              F&& visit) {
    btVector3 p = o + dir * tStart;
    // The start is clamped because rounding can put a point on the grid's border just outside it.
    // Without that the first visit could be given a cell that does not exist.
    int cx = std::clamp(static_cast<int>(p.x() / w), 0, nx - 1);
    int cz = std::clamp(static_cast<int>(p.z() / l), 0, nz - 1);
    int stepX = dir.x() > 0 ? 1 : -1, stepZ = dir.z() > 0 ? 1 : -1;
    bool flatX = std::abs(dir.x()) < kParallel, flatZ = std::abs(dir.z()) < kParallel;
    // Ray time at which the next cell border on this axis is crossed, measured from o and not from
    // tStart, so that it compares directly with tEnd. An axis the ray does not move along gets a
    // time it cannot reach.
    float nextX = flatX ? 1e30f : ((cx + (stepX > 0 ? 1 : 0)) * w - o.x()) / dir.x();
    float nextZ = flatZ ? 1e30f : ((cz + (stepZ > 0 ? 1 : 0)) * l - o.z()) / dir.z();
    float dX = flatX ? 1e30f : w / std::abs(dir.x());
    float dZ = flatZ ? 1e30f : l / std::abs(dir.z());
    float tIn = tStart;
    for (;;) {
        // Example with 1 m cells, o=(0.5,0,0.5) and dir=(0.8,0,0.6): nextX is 0.625 and nextZ
        // about 0.833, so the visits are (0,0) until 0.625, (1,0) until 0.833, then (1,1) until
        // nextX, by then 1.875.
        float tOut = std::min({nextX, nextZ, tEnd});
        if (visit(cx, cz, tIn, tOut)) return true;
        if (tOut >= tEnd) return false;
        if (nextX < nextZ) {
            cx += stepX;
            nextX += dX;
            if (cx < 0 || cx >= nx) return false;
        } else {
            cz += stepZ;
            nextZ += dZ;
            if (cz < 0 || cz >= nz) return false;
        }
        tIn = tOut;
    }
}

// Front faces of a height field along the ray, on the collider's two triangles per cell. Blocks of cells and
// cells the ray passes above are skipped. Works in the terrain's own frame (origin at its corner, no rotation).
bool RayHeightfield(const TerrainData& d, const ShapeGeometry& g, const btVector3& o, const btVector3& dir,
                    float maxDist, float& tHit, btVector3& nHit) {
    const int res = d.heightmapResolution();
    const Vector3 sc = d.heightmapScale();
    const float* h = d.heightSamples();
    const float W = sc.x * (res - 1), L = sc.z * (res - 1), H = sc.y;
    float t0 = 0.0f, t1 = maxDist;
    // The ray is first clipped to the terrain's box. The small margin in height keeps ground lying
    // exactly at 0 or at full height from being lost to rounding.
    const float lo[3] = {0.0f, -1e-3f, 0.0f}, hi[3] = {W, H + 1e-3f, L};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < kParallel) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / dir[i], b = (hi[i] - o[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    auto height = [&](int x, int z) { return h[static_cast<std::size_t>(z) * res + x] * H; };
    // The ray's height is linear in t, so its lowest point over the interval is at one of the two
    // ends. From y=50 with dir.y=-0.5, times 10 to 20 reach down to 40; a cell whose top is 30 is
    // skipped.
    auto below = [&](float tIn, float tOut, float top) {
        return std::min(o.y() + dir.y() * tIn, o.y() + dir.y() * tOut) <= top + 1e-4f;
    };
    bool found = false;
    auto cell = [&](int cx, int cz, float tIn, float tOut) {
        float h00 = height(cx, cz), h10 = height(cx + 1, cz), h01 = height(cx, cz + 1), h11 = height(cx + 1, cz + 1);
        if (!below(tIn, tOut, std::max({h00, h10, h01, h11}))) return false;
        const btVector3 v00(cx * sc.x, h00, cz * sc.z), v10((cx + 1) * sc.x, h10, cz * sc.z);
        const btVector3 v01(cx * sc.x, h01, (cz + 1) * sc.z), v11((cx + 1) * sc.x, h11, (cz + 1) * sc.z);
        // Both triangles are wound so that their normals point up; they share the diagonal from
        // v01 to v10. Changing the order or the diagonal would make rays disagree with the
        // collision shape.
        const btVector3* tri[2][3] = {{&v00, &v01, &v10}, {&v10, &v01, &v11}};
        for (auto& corners : tri) {
            btVector3 e1 = *corners[1] - *corners[0], e2 = *corners[2] - *corners[0];
            btVector3 n = e1.cross(e2);
            if (n.dot(dir) >= 0) continue;  // back face (or edge-on)
            btVector3 pv = dir.cross(e2);
            float det = e1.dot(pv);
            if (std::abs(det) < 1e-12f) continue;
            float inv = 1.0f / det;
            btVector3 tv = o - *corners[0];
            float u = tv.dot(pv) * inv;
            // The slight tolerance on u and v lets a ray that runs exactly onto a shared edge hit
            // at least one of the neighbours instead of slipping between them.
            if (u < -1e-6f || u > 1.0f + 1e-6f) continue;
            btVector3 qv = tv.cross(e1);
            float v = dir.dot(qv) * inv;
            if (v < -1e-6f || u + v > 1.0f + 1e-6f) continue;
            float th = e2.dot(qv) * inv;
            // Both triangles of a cell may be hit, so the nearer one is kept.
            if (th < t0 || th > t1 || (found && th >= tHit)) continue;
            tHit = th;
            nHit = n.normalized();
            found = true;
        }
        // A true result stops the walk. Cells are visited in ray order, so the first cell with a
        // hit holds the nearest one.
        return found;
    };
    // A short ray that starts and ends in one cell (a wheel's suspension ray, mostly) needs no walk.
    auto cellOf = [&](float v, float size) { return std::clamp(static_cast<int>(v / size), 0, res - 2); };
    const btVector3 a = o + dir * t0, b = o + dir * t1;
    const int ax = cellOf(a.x(), sc.x), az = cellOf(a.z(), sc.z);
    if (ax == cellOf(b.x(), sc.x) && az == cellOf(b.z(), sc.z)) return cell(ax, az, t0, t1);
    const int B = g.block;
    // Without block maxima the walk goes over single cells across the whole clipped range.
    if (B <= 0 || g.blockMax.empty()) return WalkGrid(o, dir, sc.x, sc.z, res - 1, res - 1, t0, t1, cell);
    // Coarse walk first: a block is B cells on a side, and one the ray stays above is passed over
    // with a single comparison. Otherwise the cells are walked just for the time the ray spends in
    // that block, and a hit there ends the outer walk too.
    return WalkGrid(o, dir, sc.x * B, sc.z * B, g.blocks, g.blocks, t0, t1, [&](int bx, int bz, float tIn, float tOut) {
        if (!below(tIn, tOut, g.blockMax[static_cast<std::size_t>(bz) * g.blocks + bx])) return false;
        return WalkGrid(o, dir, sc.x, sc.z, res - 1, res - 1, tIn, tOut, cell);
    });
}

struct TouchesTriangles : btTriangleCallback {
    btVector3 c;
    float r;
    bool touched = false;
    TouchesTriangles(const btVector3& c_, float r_) : c(c_), r(r_) {}
    // After the first touch the remaining triangles are still handed in, but cost no more than the
    // flag test.
    void processTriangle(btVector3* t, int, int) override {
        if (!touched && ClosestOnTriangle(c, t[0], t[1], t[2]).distance2(c) <= r * r) touched = true;
    }
};

struct ClosestConvex : btCollisionWorld::ConvexResultCallback {
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = r.m_hitNormalLocal;  // objectQuerySingle reports world-space normals for convex pairs
            point = r.m_hitPointLocal;
            (void)normalInWorldSpace;
        }
        return m_closestHitFraction;
    }
};

}  // namespace

// ---- per-collider tests --------------------------------------------------------------------------------

bool PhysicsWorldImpl::Accepts(const ColliderProxy& p, const QueryFilter& f) const {
    // The order is validity, layer mask, triggers, then contact rules. p.collider is read right
    // after the validity check, so that check has to stay first.
    if (!p.valid) return false;
    int layer = p.collider->entity()->layer;
    // An entity with a layer out of range is queried as if it were on layer 0.
    if (layer < 0 || layer > 31) layer = 0;
    if (((static_cast<std::uint32_t>(f.layerMask) >> layer) & 1u) == 0) return false;
    if (p.trigger && !f.hitTriggers) return false;
    // Contact rules make a cast see what a body on selfLayer would collide with: no query-only or
    // trigger colliders, no colliders of the ignored body, and no layers the matrix switches off.
    if (f.contactRules) {
        if (p.queryOnly || p.trigger) return false;
        if (f.ignoreBody && p.body == f.ignoreBody) return false;
        if (!LayersCollide(f.selfLayer, layer)) return false;
    }
    return true;
}

void PhysicsWorldImpl::FillHit(const ColliderProxy& p, RaycastHit& h) const {
    h.collider = p.collider;
    h.rigidbody = p.body ? p.body->rb : nullptr;
    // A collider that belongs to a body reports the transform of the body's entity, not that of
    // the child entity it may sit on; h.collider still names the exact collider.
    h.transform = p.body ? &p.body->rb->transform() : &p.collider->transform();
}

bool PhysicsWorldImpl::RayCollider(const ColliderProxy& p, const btVector3& from, const btVector3& dir, float maxDist,
                                   RaycastHit& out) const {
    // The transpose stands in for the inverse of a pure rotation, so d keeps unit length and
    // distances found in the collider's frame hold in the world as well.
    btTransform T = p.WorldTransform();
    return RayCollider(p, T, T.getBasis().transpose() * dir, from, dir, maxDist, out);
}

bool PhysicsWorldImpl::RayCollider(const ColliderProxy& p, const btTransform& T, const btVector3& d,
                                   const btVector3& from, const btVector3& dir, float maxDist, RaycastHit& out) const {
    const ShapeGeometry& g = p.geom;
    btVector3 o = T.invXform(from);
    float t = 0;
    btVector3 n(0, 0, 0);
    switch (g.type) {
        case ShapeGeometry::Box: {
            const btVector3& h = g.halfExtents;
            // Strictly inside gives no hit. An origin exactly on a face is let through: heading
            // inward it hits at distance 0, heading outward it misses because tmin is negative.
            if (std::abs(o.x()) < h.x() && std::abs(o.y()) < h.y() && std::abs(o.z()) < h.z()) return false;
            float tmin = -1e30f, tmax = 1e30f;
            int axis = -1;
            // Cuts the ray with the three pairs of faces; the latest entry must come before the
            // earliest exit. With half extents of 1, o=(-3,0.5,0) and d=(1,0,0), x gives 2 to 4
            // and y and z set no limit, so t=2 and the normal is -x.
            for (int i = 0; i < 3; ++i) {
                if (std::abs(d[i]) < kParallel) {
                    if (o[i] < -h[i] || o[i] > h[i]) return false;
                    continue;
                }
                float inv = 1.0f / d[i];
                float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (axis < 0 || tmin < 0 || tmin > maxDist) return false;
            t = tmin;
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            break;
        }
        case ShapeGeometry::Sphere:
            if (o.length2() < g.radius * g.radius) return false;
            if (!RaySphere(o, d, btVector3(0, 0, 0), g.radius, t) || t > maxDist) return false;
            n = (o + d * t) / g.radius;
            break;
        case ShapeGeometry::Capsule:
            // RayCapsule expects an origin outside the capsule, so an inside one is turned away
            // here.
            if (DistanceToSegment(o, g.axis, g.halfSegment) < g.radius) return false;
            if (!RayCapsule(o, d, g.axis, g.halfSegment, g.radius, t, n) || t > maxDist) return false;
            break;
        case ShapeGeometry::Hull: {
            // The same entry and exit reasoning as for the box, over any number of planes. pl.w is
            // the offset, so dist is positive in front of a face; the last plane entered supplies
            // the normal.
            float tEnter = -1e30f, tExit = 1e30f;
            bool inside = true;
            int enterPlane = -1;
            for (std::size_t i = 0; i < g.planes.size(); ++i) {
                const btVector4& pl = g.planes[i];
                btVector3 pn(pl.x(), pl.y(), pl.z());
                float dist = pn.dot(o) + pl.w();
                float denom = pn.dot(d);
                if (dist >= 0) inside = false;
                if (std::abs(denom) < kParallel) {
                    if (dist > 0) return false;  // parallel and outside this face
                    continue;
                }
                float tp = -dist / denom;
                if (denom < 0) {
                    if (tp > tEnter) {
                        tEnter = tp;
                        enterPlane = static_cast<int>(i);
                    }
                } else {
                    tExit = std::min(tExit, tp);
                }
            }
            if (inside || enterPlane < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDist) return false;
            t = tEnter;
            const btVector4& pl = g.planes[enterPlane];
            n = btVector3(pl.x(), pl.y(), pl.z());
            break;
        }
        case ShapeGeometry::Mesh: {
            btVector3 to = o + d * maxDist;
            FrontFaceRay cb(o, to);
            static_cast<btBvhTriangleMeshShape*>(p.shape.get())->performRaycast(&cb, o, to);
            if (!cb.hit) return false;
            // The callback reports a fraction of the segment from o to to, so it is scaled back to
            // a distance.
            t = cb.m_hitFraction * maxDist;
            n = cb.normal.normalized();
            break;
        }
        case ShapeGeometry::Heightfield: {
            // The height field's frame is centred; the walk wants the terrain's corner as origin.
            const TerrainData& td = *p.terrainData;
            btVector3 corner = o + ToBt(td.size() * 0.5f);
            if (!RayHeightfield(td, g, corner, d, maxDist, t, n)) return false;
            break;
        }
        case ShapeGeometry::None: return false;
    }
    out.distance = t;
    // Built from the world-space ray rather than from the local hit, so the point lies on the ray
    // the caller gave.
    out.point = FromBt(from + dir * t);
    out.normal = FromBt((T.getBasis() * n).normalized());
    FillHit(p, out);
    return true;
}

bool PhysicsWorldImpl::OverlapCollider(const ColliderProxy& p, const btVector3& c, float r) const {
    const ShapeGeometry& g = p.geom;
    btTransform T = p.WorldTransform();
    btVector3 o = T.invXform(c);
    switch (g.type) {
        case ShapeGeometry::Box: {
            // The nearest point of a solid box. A centre inside clamps to itself, so the distance
            // is 0 and the box overlaps even with r=0.
            btVector3 q(std::clamp(o.x(), -g.halfExtents.x(), g.halfExtents.x()),
                        std::clamp(o.y(), -g.halfExtents.y(), g.halfExtents.y()),
                        std::clamp(o.z(), -g.halfExtents.z(), g.halfExtents.z()));
            return q.distance2(o) <= r * r;
        }
        case ShapeGeometry::Sphere: return o.length() <= r + g.radius;
        case ShapeGeometry::Capsule: return DistanceToSegment(o, g.axis, g.halfSegment) <= r + g.radius;
        case ShapeGeometry::Hull: {
            for (const btVector4& pl : g.planes)
                if (btVector3(pl.x(), pl.y(), pl.z()).dot(o) + pl.w() > r) return false;
            // With no planes the loop rejects nothing, so an empty hull has to be ruled out here.
            return !g.planes.empty();
        }
        case ShapeGeometry::Mesh:
        case ShapeGeometry::Heightfield: {
            // Triangles are a surface without volume: a sphere wholly inside a closed mesh, clear
            // of its faces, does not overlap it.
            TouchesTriangles cb(o, r);
            btVector3 lo = o - btVector3(r, r, r), hi = o + btVector3(r, r, r);
            static_cast<btConcaveShape*>(p.shape.get())->processAllTriangles(&cb, lo, hi);
            return cb.touched;
        }
        case ShapeGeometry::None: return false;
    }
    return false;
}

bool PhysicsWorldImpl::SweepCollider(const ColliderProxy& p, const btVector3& from, const btVector3& dir,
                                     float maxDist, float radius, RaycastHit& out) const {
    // This also guarantees the sweeps below their precondition that the centre starts outside the
    // enlarged sphere or capsule.
    if (OverlapCollider(p, from, radius)) return false;  // overlapping at the start: not reported
    const ShapeGeometry& g = p.geom;
    btTransform T = p.WorldTransform();
    btVector3 o = T.invXform(from);
    btVector3 d = T.getBasis().transpose() * dir;
    float t = 0;
    btVector3 n(0, 0, 0), point(0, 0, 0);
    switch (g.type) {
        case ShapeGeometry::Sphere:
            // Sweeping a sphere is the same as casting a ray at the shape grown by its radius. A
            // ball of radius 1 aimed at a sphere of radius 2 from 10 m away meets radius 3 at t=7;
            // the contact point then goes back to the real surface, 2 m from the centre.
            if (!RaySphere(o, d, btVector3(0, 0, 0), g.radius + radius, t) || t > maxDist) return false;
            n = (o + d * t).normalized();
            point = n * g.radius;
            break;
        case ShapeGeometry::Capsule: {
            if (!RayCapsule(o, d, g.axis, g.halfSegment, g.radius + radius, t, n) || t > maxDist) return false;
            btVector3 seg;
            DistanceToSegment(o + d * t, g.axis, g.halfSegment, &seg);
            point = seg + n * g.radius;
            break;
        }
        case ShapeGeometry::Box:
        case ShapeGeometry::Hull: {
            btSphereShape ball(radius);
            ClosestConvex cb;
            // These transforms and T are in world space, and so are the results. This case
            // therefore fills out and returns by itself: the code at the end would turn the point
            // and normal by T a second time.
            btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * maxDist);
            btCollisionObject* owner = p.object ? p.object.get() : (p.body ? p.body->body.get() : nullptr);
            btCollisionWorld::objectQuerySingle(&ball, a, b, owner, p.shape.get(), T, cb, 0.0f);
            if (!cb.hasHit()) return false;
            out.distance = cb.m_closestHitFraction * maxDist;
            out.point = FromBt(cb.point);
            out.normal = FromBt(cb.normal.normalized());
            FillHit(p, out);
            return true;
        }
        case ShapeGeometry::Mesh:
        case ShapeGeometry::Heightfield: {
            SphereSweepTriangles cb(o, d, radius, maxDist);
            btVector3 to = o + d * maxDist;
            // The box around the whole sweep, grown by the radius on use, is needed by the height
            // field branch; the mesh branch hands the segment itself to Bullet.
            btVector3 lo = o, hi = o;
            lo.setMin(to);
            hi.setMax(to);
            btVector3 rr(radius, radius, radius);
            if (g.type == ShapeGeometry::Mesh)
                static_cast<btBvhTriangleMeshShape*>(p.shape.get())->performConvexcast(&cb, o, to, -rr, rr);
            else
                static_cast<btConcaveShape*>(p.shape.get())->processAllTriangles(&cb, lo - rr, hi + rr);
            if (!cb.hit) return false;
            t = cb.bestT;
            n = cb.normal;
            point = cb.point;
            break;
        }
        case ShapeGeometry::None: return false;
    }
    out.distance = t;
    out.point = FromBt(T * point);
    out.normal = FromBt((T.getBasis() * n).normalized());
    FillHit(p, out);
    return true;
}

// ---- broadphase walks ----------------------------------------------------------------------------------

void PhysicsWorldImpl::ForEachProxyOfObject(const btCollisionObject* o,
                                            const std::function<void(ColliderProxy&)>& f) const {
    // The user index says what the user pointer is: a single collider, or a body whose children
    // are visited in turn. Objects with any other index are passed over.
    if (o->getUserIndex() == kObjectCollider) {
        f(*static_cast<ColliderProxy*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kObjectBody) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        for (ColliderProxy* c : b->children) f(*c);
    }
}

namespace {

template <class F>
struct RayWalk : btBroadphaseRayCallback {
    F& visit;
    RayWalk(const btVector3& dir, float length, F& f) : visit(f) {
        // Bullet's box test wants the inverse direction, the signs and the length filled in
        // beforehand. An axis without movement gets a huge number instead of a division by zero.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct BoxWalk : btBroadphaseAabbCallback {
    std::function<void(const btCollisionObject*)> visit;
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// In nearest mode the list holds one hit at most, and on equal distances the first one found
// stays.
void Keep(std::vector<RaycastHit>& out, const RaycastHit& h, bool nearestOnly) {
    if (!nearestOnly) out.push_back(h);
    else if (out.empty()) out.push_back(h);
    else if (h.distance < out[0].distance) out[0] = h;
}

}  // namespace

// The children of a compound whose boxes the ray crosses (in the compound's frame).
template <class F>
struct ChildWalk : btDbvt::ICollide {
    const btCompoundShape* compound = nullptr;
    F& visit;
    explicit ChildWalk(F& f) : visit(f) {}
    void Process(const btDbvtNode* leaf) override {
        // A leaf stores the index of its child shape, and the shape's user pointer leads back to
        // the collider. A child without one is skipped.
        if (auto* p = static_cast<ColliderProxy*>(compound->getChildShape(leaf->dataAsInt)->getUserPointer())) visit(*p);
    }
};

void PhysicsWorldImpl::RayAll(const btVector3& from, const btVector3& dir, float maxDist, const QueryFilter& f,
                              std::vector<RaycastHit>& out, bool nearestOnly) const {
    auto test = [&](ColliderProxy& p) {
        if (!Accepts(p, f)) return;
        RaycastHit h;
        // In nearest mode the best hit so far becomes the new limit: after a hit at 12 m, later
        // colliders are tested no further than 12 m.
        float limit = (nearestOnly && !out.empty()) ? out[0].distance : maxDist;
        if (RayCollider(p, from, dir, limit, h)) Keep(out, h, nearestOnly);
    };
    ChildWalk<decltype(test)> children(test);
    auto visit = [&](const btCollisionObject* o) {
        if (o->getUserIndex() == kObjectCollider) {
            test(*static_cast<ColliderProxy*>(o->getUserPointer()));
            return;
        }
        if (o->getUserIndex() != kObjectBody) return;
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        if (b == f.ignoreBody) return;
        const btDbvt* tree = b->compound->getDynamicAabbTree();
        // The compound's own tree is used from three children up; with one or two, testing them
        // directly takes the place of the walk.
        if (tree && tree->m_root && b->children.size() > 2) {
            const btTransform& t = o->getWorldTransform();
            // Must be set before the walk, as Process looks the child shapes up through it. The
            // tree's boxes are in the compound's frame, so both ends of the ray are moved there.
            children.compound = b->compound.get();
            btDbvt::rayTest(tree->m_root, t.invXform(from), t.invXform(from + dir * maxDist), children);
            return;
        }
        for (ColliderProxy* c : b->children) test(*c);
    };
    RayWalk<decltype(visit)> walk(dir, maxDist, visit);
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, from + dir * maxDist, walk);
}

void PhysicsWorldImpl::SphereAll(const btVector3& from, float radius, const btVector3& dir, float maxDist,
                                 const QueryFilter& f, std::vector<RaycastHit>& out, bool nearestOnly) const {
    auto visit = [&](const btCollisionObject* o) {
        ForEachProxyOfObject(o, [&](ColliderProxy& p) {
            if (!Accepts(p, f)) return;
            RaycastHit h;
            float limit = (nearestOnly && !out.empty()) ? out[0].distance : maxDist;
            if (SweepCollider(p, from, dir, limit, radius, h)) Keep(out, h, nearestOnly);
        });
    };
    RayWalk<decltype(visit)> walk(dir, maxDist, visit);
    btVector3 r(radius, radius, radius);
    // The corner offsets grow the boxes by the sphere's radius, so objects the centre line misses
    // but the sphere grazes are visited too.
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, from + dir * maxDist, walk, -r, r);
}

void PhysicsWorldImpl::ForEachInBox(const btVector3& min, const btVector3& max,
                                    const std::function<void(ColliderProxy&)>& f) const {
    BoxWalk walk;
    walk.visit = [&](const btCollisionObject* o) { ForEachProxyOfObject(o, f); };
    const_cast<btDbvtBroadphase&>(broadphase).aabbTest(min, max, walk);
}

// ---- the front ---------------------------------------------------------------------------------------------

namespace {

// Common entry check for the casts. It caps maxDistance in place and gives a direction of unit
// length, which the shape tests rely on to treat t as a distance. A direction of no length, or a
// distance of zero or less, is a miss without a log line.
bool Prepare(const Vector3& origin, const Vector3& dir, float& maxDistance, btVector3& o, btVector3& d) {
    if (!IsFinite(origin) || !IsFinite(dir) || std::isnan(maxDistance)) {
        Debug::LogWarning("Physics: a cast from " + Math::ToString(origin) + " along " + Math::ToString(dir) +
                          " is not finite; no hit");
        return false;
    }
    float len = glm::length(dir);
    if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kFarthest);
    o = ToBt(origin);
    d = ToBt(dir / len);
    return true;
}

QueryFilter MakeFilter(int mask, QueryTriggerInteraction qti) {
    QueryFilter f;
    f.layerMask = mask;
    // Collide always includes triggers and UseGlobal follows the static flag; any other value
    // leaves them out.
    f.hitTriggers = qti == QueryTriggerInteraction::Collide ||
                    (qti == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// Syncs before handing the world out, so the casts and overlaps here go through this function
// rather than taking the world directly.
PhysicsWorldImpl& World() {
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    w.SyncForQuery();
    return w;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& dir, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    btVector3 o, d;
    if (!Prepare(origin, dir, maxDistance, o, d)) return false;
    // Kept per thread and cleared on each call, so repeated casts reuse its memory. On a miss the
    // caller's hit is left as it was.
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    World().RayAll(o, d, maxDistance, MakeFilter(layerMask, qti), hits, true);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
    RaycastHit h;
    return Raycast(origin, dir, h, maxDistance, layerMask, qti);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                                            int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    btVector3 o, d;
    if (!Prepare(origin, dir, maxDistance, o, d)) return hits;
    World().RayAll(o, d, maxDistance, MakeFilter(layerMask, qti), hits, false);
    // Hits arrive in the order the broadphase finds them, so they are sorted here; the stable sort
    // keeps that order for equal distances. A collider contributes one hit at most, its nearest.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti) {
    Vector3 d = end - start;
    float len = glm::length(d);
    // Written this way round so that a NaN length is refused along with zero.
    if (!(len > 0.0f)) return false;
    // d goes in at full length because Raycast normalizes it; len limits the cast to the end
    // point, and hit.distance is in world units, not a fraction of the line.
    return Raycast(start, d, hit, len, layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& dir, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction qti) {
    btVector3 o, d;
    if (!Prepare(origin, dir, maxDistance, o, d)) return false;
    // A radius that is zero, negative, NaN or infinite makes this a plain raycast instead of a
    // failure.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return Raycast(origin, dir, hit, maxDistance, layerMask, qti);
    std::vector<RaycastHit> hits;
    World().SphereAll(o, radius, d, maxDistance, MakeFilter(layerMask, qti), hits, true);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& dir,
                                               float maxDistance, int layerMask, QueryTriggerInteraction qti) {
    std::vector<RaycastHit> hits;
    btVector3 o, d;
    if (!Prepare(origin, dir, maxDistance, o, d)) return hits;
    if (!(radius > 0.0f) || !std::isfinite(radius)) return RaycastAll(origin, dir, maxDistance, layerMask, qti);
    World().SphereAll(o, radius, d, maxDistance, MakeFilter(layerMask, qti), hits, false);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction qti) {
    std::vector<Collider*> out;
    // Unlike in SphereCast, a radius of 0 is valid here and asks what contains or touches the
    // point; a negative or non-finite one finds nothing and logs a warning.
    if (!IsFinite(position) || !std::isfinite(radius) || radius < 0.0f) {
        Debug::LogWarning("Physics: OverlapSphere at " + Math::ToString(position) + " radius " +
                          std::to_string(radius) + " is not valid; nothing found");
        return out;
    }
    PhysicsWorldImpl& w = World();
    QueryFilter f = MakeFilter(layerMask, qti);
    btVector3 c = ToBt(position), r(radius, radius, radius);
    // The box around the sphere only gathers candidates. The filter runs before the exact shape
    // test since it is the cheaper one, and the result keeps the broadphase's order, not one by
    // distance.
    w.ForEachInBox(c - r, c + r, [&](ColliderProxy& p) {
        if (!w.Accepts(p, f)) return;
        if (w.OverlapCollider(p, c, radius)) out.push_back(p.collider);
    });
    return out;
}

}  // namespace Engine
