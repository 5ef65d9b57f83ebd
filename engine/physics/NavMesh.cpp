// Navigation on Recast and Detour: a tiled mesh baked from the map's static geometry, path and position
// queries, and the crowd that moves agents and keeps them clear of each other and of obstacles.
#include "engine/physics/NavMesh.h"

#include "engine/assets/Mesh.h"
#include "engine/core/GameState.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseClock.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshObstacle.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace Engine {

namespace {
// Turns triangles into a tiled navigation mesh, answers path and position queries on it, and moves
// a crowd of agents over it on the physics step. Build sets up the mesh, query and crowd in one
// shared NavMeshImpl; the components register in its lists and hold crowd slots in index_, where
// -1 means none. Update feeds obstacles in first, steps the crowd once per period, then glides the
// entities. A saved bake goes through the same Build, with its stored tiles taking the place of
// rasterising.
constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 10.0f;
// The one polygon flag in use. BuildTile sets it on walkable polygons and the query filter asks
// for it, so a polygon with flag 0 is not found.
constexpr unsigned short kWalkable = 1;
constexpr int kMaxPathPolys = 2048;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

float NavMeshPath::Length() const {
    float d = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) d += glm::length(corners[i] - corners[i - 1]);
    return d;
}

// State behind the static NavMesh calls. The mesh, query and crowd live from one Build to the next
// Free, while the agent and obstacle lists outlast them, so components stay registered when no
// mesh exists. The source triangles are kept after a bake because moving obstacles rebuild single
// tiles from them.
struct NavMeshImpl {
    NavMeshBuildSettings settings;
    rcConfig base{};
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<float> verts;
    std::vector<int> tris;
    // By tile, at z * tilesX + x. An entry is the position in tris of a triangle's first index,
    // not a triangle number, so the triangle is tris[t], tris[t + 1] and tris[t + 2].
    std::vector<std::vector<int>> tileTris;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0.0f;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    EventToken hook = 0;
    NavCrowdSettings crowdSettings;
    float phase = 0.0f;   // game time since the crowd last moved, within the current period
    float period = 0.0f;  // the game time the last crowd update stepped over
    bool replan = false;  // a destination was asked for: the crowd plans it on the next step, not a period later

    NavMeshImpl() {
        filter.setIncludeFlags(kWalkable);
        filter.setExcludeFlags(0);
    }

    // Drops the bake but leaves the components registered. Their slots become -1 because the
    // indexes belong to the crowd freed here, and carved_ is cleared so that obstacles carve again
    // in the next mesh. The crowd and the query go before the mesh they point into, and the
    // pointers end null, so a second call is harmless.
    void Free() {
        for (NavMeshAgent* a : agents) a->index_ = -1;
        for (NavMeshObstacle* o : obstacles) {
            o->index_ = -1;
            o->carved_ = false;
        }
        phase = 0.0f;
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
    }

    void Hook() {
        // Takes the earlier subscription away first; otherwise a second Build would update the
        // crowd twice per physics step.
        Runtime::onPhysicsStep().Remove(hook);
        hook = Runtime::onPhysicsStep().Add([this](float dt) {
            PhaseClock::Scope phase(PhaseClock::Phase::Crowd);
            Update(dt);
        });
    }

    bool Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s);
    bool BuildTile(int tx, int tz);
    void RebuildTilesAround(const Vector3& lo, const Vector3& hi);
    void Update(float dt);
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
    const dtCrowdAgent* AgentOf(const NavMeshAgent& a) const {
        return (crowd && a.index_ >= 0) ? crowd->getAgent(a.index_) : nullptr;
    }
    bool Nearest(const Vector3& p, const float* halfExtents, dtPolyRef& ref, Vector3& out) const {
        if (!query) return false;
        float pt[3] = {p.x, p.y, p.z}, nearest[3];
        ref = 0;
        // Detour reports success with a zero reference when the search box holds no polygon, so
        // the status alone is not enough.
        if (dtStatusFailed(query->findNearestPoly(pt, halfExtents, &filter, &ref, nearest)) || !ref) return false;
        out = Vector3(nearest[0], nearest[1], nearest[2]);
        return true;
    }
};

namespace {

NavMeshImpl& Nav() {
    static NavMeshImpl* impl = new NavMeshImpl();  // agents may unregister during exit
    return *impl;
}

unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// Appends one mesh, moved into world space by m. The base is taken before the vertices go in, so
// with 8 vertices already present the mesh's index 0 becomes 8.
void AddTriangles(NavMeshBuildSource& src, const std::vector<Vector3>& v, const std::vector<std::uint32_t>& idx,
                  const Matrix4x4& m) {
    int base = static_cast<int>(src.vertices.size());
    for (const Vector3& p : v) src.vertices.push_back(Vector3(m * Vector4(p, 1.0f)));
    for (std::uint32_t i : idx) src.indices.push_back(base + static_cast<int>(i));
}

// The scene's static, solid geometry as triangles.
std::vector<NavMeshBuildSource> SceneSources(const NavMeshBuildSettings& s) {
    std::vector<NavMeshBuildSource> out(1);
    NavMeshBuildSource& src = out[0];
    PhysicsWorldImpl& w = PhysicsWorld::Get().impl();
    w.SyncForQuery();
    // The same cell size that Build derives. Here it only sets how coarsely terrain is sampled, so
    // change both together.
    float cs = s.cellSize > 0.0f ? s.cellSize : std::max(0.1f, s.agentRadius / 3.0f);
    for (Collider* c : w.colliders) {
        ColliderProxy* p = PhysicsWorldImpl::ProxyOf(c);
        // A proxy with a body can move, so it stays out of the bake, as do triggers and query-only
        // shapes, which block nothing.
        if (!p || !p->valid || p->body || p->trigger || p->queryOnly) continue;
        int layer = c->entity()->layer;
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(s.layerMask) >> layer) & 1u) == 0) continue;
        btTransform t = p->WorldTransform();
        btScalar m[16];
        t.getOpenGLMatrix(m);
        Matrix4x4 world;
        // Both sides hold the matrix column by column, so the 16 numbers copy across in order.
        for (int i = 0; i < 16; ++i) (&world[0][0])[i] = m[i];
        switch (p->geom.type) {
            case ShapeGeometry::Box: {
                auto box = Mesh::Box(FromBt(p->geom.halfExtents) * 2.0f);
                AddTriangles(src, box->vertices, box->indices, world);
                break;
            }
            case ShapeGeometry::Sphere:
            case ShapeGeometry::Capsule: {
                // Round shapes go in as their world-space bounding box. The box already includes
                // the rotation, so it is only moved to its centre and not turned by the world
                // matrix.
                btVector3 lo, hi;
                p->shape->getAabb(t, lo, hi);
                auto box = Mesh::Box(FromBt(hi - lo));
                AddTriangles(src, box->vertices, box->indices, glm::translate(Matrix4x4(1.0f), FromBt((lo + hi) * 0.5f)));
                break;
            }
            case ShapeGeometry::Hull:
            case ShapeGeometry::Mesh: {
                auto* mc = dynamic_cast<MeshCollider*>(c);
                if (!mc || !mc->sharedMesh) break;
                // The mesh's vertices are unscaled and the proxy's transform carries only rotation
                // and position, so the scale is applied here. A hull is baked from the mesh's own
                // triangles, not from its convex hull.
                Matrix4x4 full = glm::scale(world, p->key.scale);
                AddTriangles(src, mc->sharedMesh->vertices, mc->sharedMesh->indices, full);
                break;
            }
            case ShapeGeometry::Heightfield: {
                const TerrainData& d = *p->terrainData;
                Vector3 scale = d.heightmapScale();
                Vector3 origin = c->transform().position();
                int res = d.heightmapResolution();
                // Skips height samples finer than a cell. With cells of 0.25 and samples 0.1 apart
                // the stride is 2, and a resolution of 513 gives 512 / 2 + 1 = 257 points a side.
                // Only the entity's position places the terrain; its rotation and scale are not
                // used.
                int stride = std::max(1, static_cast<int>(cs / std::max(scale.x, scale.z)));
                int n = (res - 1) / stride + 1;
                int base = static_cast<int>(src.vertices.size());
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        int x = std::min(i * stride, res - 1), z = std::min(j * stride, res - 1);
                        src.vertices.push_back(origin + Vector3(x * scale.x, d.GetHeight(x, z) * scale.y, z * scale.z));
                    }
                for (int j = 0; j + 1 < n; ++j)
                    for (int i = 0; i + 1 < n; ++i) {
                        int a = base + j * n + i, b = a + 1, c0 = a + n, d0 = c0 + 1;
                        // The winding makes the normals point up: a to c0 runs along +z and a to b
                        // along +x, and z cross x is +y. Recast judges walkable slope by that
                        // normal, so the reverse order would leave the ground unwalkable.
                        src.indices.insert(src.indices.end(), {a, c0, b, b, c0, d0});
                    }
                break;
            }
            case ShapeGeometry::None: break;
        }
    }
    return out;
}

}  // namespace

// Replaces the current bake, so a failure leaves no mesh rather than the old one. It gathers the
// triangles, derives the Recast settings, sorts the triangles into tiles, builds the tiles, and
// then creates the query and crowd and puts the registered agents back.
bool NavMeshImpl::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    Free();
    settings = s;
    verts.clear();
    tris.clear();
    for (const NavMeshBuildSource& src : sources) {
        // A source's indexes count from its own first vertex, so they shift by the vertices
        // already taken. The source is checked as a whole before anything is appended, so a bad
        // one leaves no stray vertices behind and the others still bake.
        int base = static_cast<int>(verts.size() / 3);
        int n = static_cast<int>(src.vertices.size());
        bool bad = false;
        for (const Vector3& v : src.vertices) bad |= !IsFinite(v);
        for (int i : src.indices) bad |= i < 0 || i >= n;
        if (bad || src.indices.size() % 3 != 0) {
            Debug::LogError("NavMesh: a build source has a vertex that is not finite or a bad index; skipped");
            continue;
        }
        for (const Vector3& v : src.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
        for (int i : src.indices) tris.push_back(base + i);
    }
    if (tris.empty()) {
        Debug::LogError("NavMesh: nothing to bake");
        return false;
    }
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);

    float cs = s.cellSize > 0.0f ? s.cellSize : std::max(0.1f, s.agentRadius / 3.0f);
    float ch = std::max(0.05f, s.cellHeight);
    base = rcConfig{};
    base.cs = cs;
    base.ch = ch;
    base.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Recast wants whole cells. Height and radius round up and climb rounds down, so the mesh does
    // not promise more than the agent can do. With cells of 0.25 by 0.2, height 1.9 becomes 10
    // cells, climb 0.5 becomes 2 and radius 0.6 becomes 3.
    base.walkableHeight = static_cast<int>(std::ceil(std::max(s.agentHeight, ch) / ch));
    base.walkableClimb = static_cast<int>(std::floor(std::max(0.0f, s.agentClimb) / ch));
    base.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, s.agentRadius) / cs));
    base.maxEdgeLen = static_cast<int>(12.0f / cs);
    base.maxSimplificationError = 1.3f;
    // World area to cell count: an area of 2 with cells of 0.25 is 2 / 0.0625 = 32 cells.
    base.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (cs * cs));
    base.mergeRegionArea = base.minRegionArea * 10 + 1;
    base.maxVertsPerPoly = 6;
    base.tileSize = std::clamp(s.tileSize, 16, 512);
    // Tiles are rasterised with a margin, so that eroding by the agent radius near an edge sees
    // the neighbour's geometry. A radius of 3 cells gives a border of 6, and a 64-cell tile is
    // then built 76 cells wide.
    base.borderSize = base.walkableRadius + 3;
    base.width = base.tileSize + base.borderSize * 2;
    base.height = base.width;
    base.detailSampleDist = cs * 6.0f;
    base.detailSampleMaxError = ch;

    tileWorld = base.tileSize * cs;
    tilesX = static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld));
    tilesZ = static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld));
    // Geometry with no extent along an axis still needs one tile there.
    tilesX = std::max(tilesX, 1);
    tilesZ = std::max(tilesZ, 1);
    // Tile and polygon numbers share 22 bits of a polygon reference. 5 by 4 tiles are 20, rounded
    // up to 32, which takes 5 bits and leaves 17, or 131072 polygons per tile. Tiles stop at 14
    // bits, so more than 16384 are refused below.
    unsigned int tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned>(tilesX * tilesZ))));
    if (tileBits < 1) tileBits = 1;
    unsigned int polyBits = 22 - tileBits;
    if (static_cast<unsigned>(tilesX * tilesZ) > (1u << tileBits)) {
        Debug::LogError("NavMesh: " + std::to_string(tilesX * tilesZ) + " tiles are too many; raise tileSize or cellSize");
        return false;
    }

    // Triangles of each tile (with the border the rasteriser needs).
    tileTris.assign(static_cast<std::size_t>(tilesX * tilesZ), {});
    float border = base.borderSize * cs;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<std::size_t>(tris[t + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // A triangle goes into each tile whose bordered area its bounds touch. With tiles of 16
        // and a border of 1.5, one spanning x 15 to 15.5 from the origin covers 13.5 to 17 with
        // the border, and so lands in tiles 0 and 1.
        int x0 = std::max(0, static_cast<int>((lo[0] - border - bmin[0]) / tileWorld));
        int x1 = std::min(tilesX - 1, static_cast<int>((hi[0] + border - bmin[0]) / tileWorld));
        int z0 = std::max(0, static_cast<int>((lo[1] - border - bmin[2]) / tileWorld));
        int z1 = std::min(tilesZ - 1, static_cast<int>((hi[1] + border - bmin[2]) / tileWorld));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tileTris[static_cast<std::size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
    }

    mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = bmin[0];
    params.orig[1] = bmin[1];
    params.orig[2] = bmin[2];
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(mesh->init(&params))) {
        Debug::LogError("NavMesh: could not set up the tiled mesh");
        Free();
        return false;
    }
    int built = 0;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) built += BuildTile(x, z) ? 1 : 0;
    // A single tile without ground is normal, since BuildTile also returns false for that; only a
    // map with no tile at all is a failed bake.
    if (built == 0) {
        Debug::LogError("NavMesh: the geometry has no walkable surface for agents of radius " +
                        std::to_string(s.agentRadius) + " and height " + std::to_string(s.agentHeight));
        Free();
        return false;
    }
    query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    crowd = dtAllocCrowd();
    crowd->init(kMaxAgents, kMaxAgentRadius, mesh);
    // Avoidance presets: low, medium, good, high.
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Starts from slot 0 for the values not set here. Slot 0 is overwritten in the first
        // round, but the fields changed then are set again for the later slots. ParamsOf picks a
        // slot as quality - 1.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    // Free gave up the agents' slots, so they join the new crowd here. AddAgent also asks again
    // for a destination that was still open.
    for (NavMeshAgent* a : agents) AddAgent(a);
    Hook();
    return true;
}

namespace {
// Tiles of a saved bake, by tile position, while LoadBakedData builds the mesh from them.
std::map<std::pair<int, int>, std::vector<unsigned char>>* gSavedTiles = nullptr;
// Declared ahead for BuildTile; the body stands with the saved-bake code below.
bool AddSavedTile(dtNavMesh& mesh, int tx, int tz);
}  // namespace

// Builds or rebuilds one tile and returns whether the mesh now has it. The old tile goes first, so
// when no ground is left, for example under a large carved obstacle, the place stays empty instead
// of keeping outdated polygons. The steps run from voxels to regions, contours, polygons and
// finally Detour's tile data.
bool NavMeshImpl::BuildTile(int tx, int tz) {
    if (!mesh) return false;
    mesh->removeTile(mesh->getTileRefAt(tx, tz, 0), nullptr, nullptr);
    const std::vector<int>& list = tileTris[static_cast<std::size_t>(tz * tilesX + tx)];
    if (list.empty()) return false;
    // While a saved bake loads, the stored bytes stand in for the steps below. Later rebuilds find
    // the pointer null and rasterise the source triangles.
    if (gSavedTiles) return AddSavedTile(*mesh, tx, tz);
    rcConfig cfg = base;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // The tile's area plus its border on each side. With an origin of 0, tiles of 16 and a border
    // of 6 cells of 0.25, tile 1 covers 14.5 to 33.5, which is the 76 cells of cfg.width.
    cfg.bmin[0] = bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = bmin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = bmin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;
    // Perfectly flat geometry has equal lowest and highest y; the padding gives the heightfield
    // some height to work in.
    cfg.bmax[1] += 1.0f;
    cfg.bmin[1] -= 1.0f;

    rcContext ctx(false);
    std::vector<int> local;
    local.reserve(list.size() * 3);
    // Only the indexes are gathered per tile; they still point into the shared vertex array, which
    // is passed whole.
    for (int t : list) local.insert(local.end(), {tris[t], tris[t + 1], tris[t + 2]});
    int ntris = static_cast<int>(list.size());
    int nverts = static_cast<int>(verts.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    bool ok = false;
    // Runs once; a break from a failed step leaves ok false and goes to the frees below, which
    // accept null for the stages not reached.
    do {
        if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) break;
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, local.data(), ntris, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, local.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb))
            break;
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        chf = rcAllocCompactHeightfield();
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) break;
        // Pulls the walkable area back from walls and ledges by the agent radius, so that a path
        // treating the agent as a point still leaves room for its body.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) break;
        for (NavMeshObstacle* o : obstacles) {
            if (!o->carved_) continue;
            Vector3 c = o->carvedAt_;
            // Carving comes after the erosion above, so nothing else would keep agents a radius
            // away from the hole; the obstacle is widened sideways by that radius instead. It
            // comes before the regions are built, so that they form around the hole.
            float grow = settings.agentRadius;
            if (o->shape == NavMeshObstacleShape::Box) {
                Vector3 half = glm::abs(o->size * o->transform().lossyScale()) * 0.5f;
                // The box turned with its entity: carve the box around it.
                Matrix4x4 r = glm::mat4_cast(o->transform().rotation());
                Vector3 ext(0.0f);
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) ext[i] += std::abs(r[j][i]) * half[j];
                float lo[3] = {c.x - ext.x - grow, c.y - ext.y, c.z - ext.z - grow};
                float hi[3] = {c.x + ext.x + grow, c.y + ext.y, c.z + ext.z + grow};
                rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, *chf);
            } else {
                // Recast measures the cylinder upwards from its base, while carvedAt_ is the
                // middle.
                float pos[3] = {c.x, c.y - o->height * 0.5f, c.z};
                rcMarkCylinderArea(&ctx, pos, o->radius + grow, o->height, RC_NULL_AREA, *chf);
            }
        }
        if (!rcBuildDistanceField(&ctx, *chf)) break;
        if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) break;
        cset = rcAllocContourSet();
        if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) break;
        if (cset->nconts == 0) break;
        pmesh = rcAllocPolyMesh();
        if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) break;
        dmesh = rcAllocPolyMeshDetail();
        if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) break;
        // Detour stores vertex numbers in 16 bits and refuses a tile with 0xffff vertices or more.
        if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) break;
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        // These three are in world units, unlike the cell counts in cfg.
        p.walkableHeight = settings.agentHeight;
        p.walkableRadius = settings.agentRadius;
        p.walkableClimb = settings.agentClimb;
        p.tileX = tx;
        p.tileY = tz;
        p.tileLayer = 0;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &data, &size)) break;
        // On success the mesh owns data and frees it when the tile is removed; on failure it is
        // still ours to free.
        if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            break;
        }
        ok = true;
    } while (false);
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return ok;
}

// Rebuilds the tiles that an obstacle within lo to hi can affect. The range grows by the agent
// radius, which widens the hole, and by the border, because a neighbouring tile also rasterises
// that strip and would otherwise keep an edge that no longer matches.
void NavMeshImpl::RebuildTilesAround(const Vector3& lo, const Vector3& hi) {
    if (!mesh) return;
    float grow = settings.agentRadius + base.borderSize * base.cs;
    int x0 = std::max(0, static_cast<int>((lo.x - grow - bmin[0]) / tileWorld));
    int x1 = std::min(tilesX - 1, static_cast<int>((hi.x + grow - bmin[0]) / tileWorld));
    int z0 = std::max(0, static_cast<int>((lo.z - grow - bmin[2]) / tileWorld));
    int z1 = std::min(tilesZ - 1, static_cast<int>((hi.z + grow - bmin[2]) / tileWorld));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) BuildTile(x, z);
}

// Turns an agent's public fields into crowd parameters. Numbers that are not finite get a default
// first, since clamping does not remove a NaN. isStopped only takes the speed to 0, so the agent
// keeps its path and can go on later.
dtCrowdAgentParams NavMeshImpl::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(std::isfinite(a.radius) ? a.radius : 0.5f, 0.01f, kMaxAgentRadius);
    p.height = std::max(0.01f, std::isfinite(a.height) ? a.height : 2.0f);
    p.maxAcceleration = std::max(0.0f, std::isfinite(a.acceleration) ? a.acceleration : 0.0f);
    p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, std::isfinite(a.speed) ? a.speed : 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // The agent's own choice, capped by the crowd-wide setting. An agent at 4 under a cap of 3
    // gets quality 3, which is preset 2; quality 0 leaves avoidance off.
    const int quality = std::min(std::clamp(static_cast<int>(a.obstacleAvoidanceType), 0, 4),
                                 crowdSettings.avoidanceQuality);
    if (quality > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(quality - 1);
    }
    return p;
}

// Gives the agent a crowd slot at its entity's position. Does nothing without a crowd or when it
// already has a slot, so it can be called on enable and again after each bake.
void NavMeshImpl::AddAgent(NavMeshAgent* a) {
    if (!crowd || a->index_ >= 0) return;
    Vector3 pos = a->transform().position();
    dtCrowdAgentParams p = ParamsOf(*a);
    float pt[3] = {pos.x, pos.y, pos.z};
    a->index_ = crowd->addAgent(pt, &p);
    a->glideFrom_ = pos;
    if (a->index_ < 0) {
        Debug::LogWarning("NavMeshAgent on '" + a->entity()->name + "': the crowd is full");
        return;
    }
    // The crowd takes an agent even when no polygon is near and marks it invalid. Such an agent
    // could not move, so its slot is given back and index_ returns to -1.
    if (crowd->getAgent(a->index_)->state == DT_CROWDAGENT_STATE_INVALID) {
        Debug::LogWarning("NavMeshAgent on '" + a->entity()->name + "': " + Math::ToString(pos) +
                          " is not on the navigation mesh");
        crowd->removeAgent(a->index_);
        a->index_ = -1;
        return;
    }
    // Asked again rather than restored, because the polygon reference from an earlier mesh means
    // nothing in this one.
    if (a->hasDestination_) a->SetDestination(a->destination_);
}

void NavMeshImpl::RemoveAgent(NavMeshAgent* a) {
    if (crowd && a->index_ >= 0) crowd->removeAgent(a->index_);
    a->index_ = -1;
}

void NavMeshImpl::Update(float dt) {
    // Written as a negated comparison so that a NaN step is refused as well; dt is divided by
    // below.
    if (!crowd || !(dt > 0.0f)) return;
    // Obstacles: carve when still, avoid as agents otherwise.
    for (NavMeshObstacle* o : obstacles) {
        Vector3 pos = o->transform().TransformPoint(o->center);
        if (!IsFinite(pos)) continue;
        float step = glm::length(pos - o->lastPos_);
        Vector3 vel = (pos - o->lastPos_) / dt;
        o->lastPos_ = pos;
        if (o->carving) {
            // Counts the time spent still; a move of 1e-4 units or more within one step starts it
            // again from zero.
            o->still_ = step < 1e-4f ? o->still_ + dt : 0.0f;
            Vector3 half = o->shape == NavMeshObstacleShape::Box ? glm::abs(o->size) * 0.5f
                                                                 : Vector3(o->radius, o->height * 0.5f, o->radius);
            if (o->carved_ && glm::length(pos - o->carvedAt_) > o->carvingMoveThreshold) {
                // The flag is cleared before the rebuild because BuildTile marks the obstacles
                // with carved_ set. The tiles around the old place then come back whole. Moves
                // within the threshold keep the present hole and cost no rebuild.
                o->carved_ = false;
                RebuildTilesAround(o->carvedAt_ - half * 2.0f, o->carvedAt_ + half * 2.0f);
            }
            if (!o->carved_ && (!o->carveOnlyStationary || o->still_ >= o->carvingTimeToStationary)) {
                // Flag and place are set before the rebuild that reads them. The obstacle also
                // leaves the crowd, as the hole now keeps agents away. Without carveOnlyStationary
                // this can follow the uncarving above in the same step.
                o->carved_ = true;
                o->carvedAt_ = pos;
                if (o->index_ >= 0) crowd->removeAgent(o->index_);
                o->index_ = -1;
                RebuildTilesAround(pos - half * 2.0f, pos + half * 2.0f);
            }
        }
        if (o->carved_) continue;
        // A circle around the box's footprint, half its diagonal: 2 by 2 at scale 1 gives 1.414.
        float r = o->shape == NavMeshObstacleShape::Box
                      ? glm::length(Vector2(o->size.x, o->size.z) * Vector2(o->transform().lossyScale().x,
                                                                         o->transform().lossyScale().z)) * 0.5f
                      : o->radius;
        if (o->index_ < 0) {
            dtCrowdAgentParams p{};
            p.radius = std::clamp(r, 0.01f, kMaxAgentRadius);
            p.height = std::max(0.1f, o->shape == NavMeshObstacleShape::Box ? o->size.y : o->height);
            p.maxAcceleration = 1000.0f;
            p.maxSpeed = 100.0f;
            p.collisionQueryRange = p.radius * 4.0f;
            p.pathOptimizationRange = 0.0f;
            // With no flags the obstacle does not steer around others; they steer around it.
            p.updateFlags = 0;
            float pt[3] = {pos.x, pos.y, pos.z};
            o->index_ = crowd->addAgent(pt, &p);
        }
        if (o->index_ >= 0) {
            dtCrowdAgent* ag = crowd->getEditableAgent(o->index_);
            // The measured velocity lets agents avoid where the obstacle is heading, while the
            // position is set outright so that the entity, not the crowd, decides where it stands.
            float v[3] = {vel.x, 0.0f, vel.z};
            crowd->requestMoveVelocity(o->index_, v);
            ag->npos[0] = pos.x;
            ag->npos[2] = pos.z;
        }
    }
    // The crowd moves its agents a whole period ahead on the first step of each period; the entities it moves
    // glide there over the period's steps.
    if (replan) {
        replan = false;
        // A phase of 0 starts a new period at once, so an agent does not wait out the current one
        // before it sets off.
        phase = 0.0f;
    }
    if (phase <= 0.0f) {
        const float rate = std::clamp(crowdSettings.updateRate, NavCrowdSettings::kMinRate, NavCrowdSettings::kMaxRate);
        // Rounds the period to whole physics steps, and at least one. A rate of 10 with a dt of
        // 0.02 gives round(5) * 0.02 = 0.1; a rate above the step rate gives one step.
        period = std::max(1.0f, std::round(1.0f / (rate * dt))) * dt;
        for (NavMeshAgent* a : agents) {
            if (a->index_ < 0) continue;
            dtCrowdAgentParams p = ParamsOf(*a);
            // Within the stopping distance the speed limit is 0, so the agent brakes but keeps its
            // path and moves again if it is pushed outside. hasPath is asked first because
            // remainingDistance is also 0 for a request that failed.
            if (a->stoppingDistance > 0.0f && a->hasPath() && a->remainingDistance() <= a->stoppingDistance)
                p.maxSpeed = 0.0f;
            crowd->updateAgentParameters(a->index_, &p);
            const dtCrowdAgent* ag = crowd->getAgent(a->index_);
            // Start of the glide. It must be read before crowd->update, which moves npos to the
            // end of the period.
            a->glideFrom_ = a->updatePosition ? a->transform().position() : Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
        }
        crowd->update(period, nullptr);
        // Obstacles stay where their entities are, whatever the crowd's collision pass did.
        for (NavMeshObstacle* o : obstacles) {
            if (o->index_ < 0) continue;
            dtCrowdAgent* ag = crowd->getEditableAgent(o->index_);
            ag->npos[0] = o->lastPos_.x;
            ag->npos[2] = o->lastPos_.z;
        }
    }
    phase += dt;
    // How far into the period this step ends. With a period of 0.1 and a dt of 0.02 the steps give
    // 0.2, 0.4, 0.6, 0.8 and 1, so the entity arrives just as the next crowd update is due.
    const float along = period > 0.0f ? std::clamp(phase / period, 0.0f, 1.0f) : 1.0f;
    // Half a step of slack absorbs rounding in the summed phase, which could otherwise stay just
    // under the period and add a step. It comes after along is taken, so the last step still
    // reaches 1.
    if (phase >= period - dt * 0.5f) phase = 0.0f;
    for (NavMeshAgent* a : agents) {
        const dtCrowdAgent* ag = AgentOf(*a);
        if (!ag) continue;
        Vector3 next(ag->npos[0], ag->npos[1], ag->npos[2]);
        if (a->updatePosition) a->transform().SetPosition(glm::mix(a->glideFrom_, next, along));
        Vector3 vel(ag->vel[0], 0.0f, ag->vel[2]);
        // At a near standstill the direction is mostly noise, and a zero vector cannot be
        // normalised, so the agent keeps the way it faces.
        if (a->updateRotation && glm::length(vel) > 0.1f) {
            Quaternion want = Math::LookRotation(glm::normalize(vel), Math::Up);
            a->transform().SetRotation(Math::RotateTowards(a->transform().rotation(), want, a->angularSpeed * dt));
        }
    }
}

// ---- NavMesh ---------------------------------------------------------------------------------------------

bool NavMesh::Bake(const NavMeshBuildSettings& s) { return Nav().Build(SceneSources(s), s); }
std::vector<NavMeshBuildSource> NavMesh::CollectSceneSources(const NavMeshBuildSettings& s) { return SceneSources(s); }
bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s) {
    return Nav().Build(sources, s);
}
// Agents and obstacles stay in their lists and join again with the next successful Build.
void NavMesh::Clear() { Nav().Free(); }
bool NavMesh::IsBuilt() { return Nav().mesh != nullptr; }
const NavMeshBuildSettings& NavMesh::settings() { return Nav().settings; }
void NavMesh::SetCrowdSettings(const NavCrowdSettings& s) {
    NavCrowdSettings& c = Nav().crowdSettings;
    // A rate that is not finite falls back to the default, because clamping would let a NaN
    // through to the period calculation.
    c.updateRate = std::isfinite(s.updateRate)
                       ? std::clamp(s.updateRate, NavCrowdSettings::kMinRate, NavCrowdSettings::kMaxRate)
                       : NavCrowdSettings{}.updateRate;
    c.avoidanceQuality = std::clamp(s.avoidanceQuality, 0, 4);
}
const NavCrowdSettings& NavMesh::crowdSettings() { return Nav().crowdSettings; }

// Finds the polygons from start to end, then pulls the path straight through them into corners. It
// returns true for a partial path too, so callers who need to arrive must look at path.status. On
// false the corners are empty.
bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    NavMeshImpl& n = Nav();
    if (!n.query || !IsFinite(from) || !IsFinite(to)) return false;
    // How far the ends may lie off the mesh: radius 0.5 and height 2 allow 3 units sideways and 4
    // up or down.
    const float ext[3] = {n.settings.agentRadius * 4.0f + 1.0f, n.settings.agentHeight * 2.0f,
                          n.settings.agentRadius * 4.0f + 1.0f};
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!n.Nearest(from, ext, startRef, start) || !n.Nearest(to, ext, endRef, end)) return false;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    dtStatus st = n.query->findPath(startRef, endRef, s, e, &n.filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    // When the end cannot be reached, Detour returns the way to the nearest polygon it found, so
    // the last one differs from endRef. The end point then moves onto that polygon, since the
    // straight path has to finish inside the ones given.
    bool partial = polys[count - 1] != endRef;
    if (partial) {
        float closest[3];
        n.query->closestPointOnPoly(polys[count - 1], e, closest, nullptr);
        dtVcopy(e, closest);
    }
    std::vector<float> straight(kMaxPathPolys * 3);
    int corners = 0;
    n.query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &corners, kMaxPathPolys);
    for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Searches a cube and then rejects what lies outside the sphere: with maxDistance 4, a nearest
// point 3 away in both x and z is 4.24 away and is refused. hit is reset first, so a failure does
// not leave an earlier result in it.
bool NavMesh::SamplePosition(const Vector3& pos, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit();
    NavMeshImpl& n = Nav();
    if (!n.query || !IsFinite(pos) || !(maxDistance > 0.0f)) return false;
    float d = std::min(maxDistance, 1e4f);
    const float ext[3] = {d, d, d};
    dtPolyRef ref;
    Vector3 nearest;
    if (!n.Nearest(pos, ext, ref, nearest)) return false;
    float dist = glm::length(nearest - pos);
    if (dist > maxDistance) return false;
    hit.position = nearest;
    hit.distance = dist;
    hit.hit = true;
    return true;
}

// ---- NavMeshAgent ----------------------------------------------------------------------------------------

NavMeshAgent::~NavMeshAgent() {
    if (registered_) {
        Nav().RemoveAgent(this);
        std::erase(Nav().agents, this);
    }
}

void NavMeshAgent::OnEnable() {
    if (registered_) return;
    registered_ = true;
    // Listed even if it gets no slot, so that a later Build can place it.
    Nav().agents.push_back(this);
    Nav().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    Nav().RemoveAgent(this);
    std::erase(Nav().agents, this);
}

// Moves the target to the nearest point of the mesh and asks the crowd for a path. The members
// change only after the crowd accepts, so a refused target leaves the previous destination in
// force. The path itself is planned in a later Update; until then pathPending is true.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavMeshImpl& n = Nav();
    if (!IsFinite(target)) {
        Debug::LogWarning("NavMeshAgent on '" + entity()->name + "': destination is not finite");
        return false;
    }
    if (!n.crowd || index_ < 0) {
        Debug::LogWarning("NavMeshAgent on '" + entity()->name + "': not on a navigation mesh");
        return false;
    }
    dtPolyRef ref;
    Vector3 nearest;
    if (!n.Nearest(target, n.crowd->getQueryHalfExtents(), ref, nearest)) return false;
    float pt[3] = {nearest.x, nearest.y, nearest.z};
    if (!n.crowd->requestMoveTarget(index_, ref, pt)) return false;
    destination_ = nearest;
    // Kept so that pathStatus can tell whether the path found really ends in the polygon asked
    // for.
    targetRef_ = ref;
    hasDestination_ = true;
    n.replan = true;
    return true;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    if (!ag) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
}

// Invalid without a slot or destination, or after a failed request. A request still being planned
// counts as complete, so check pathPending before relying on it. Otherwise the path is complete
// only if its last polygon is the target's.
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    if (!ag || !hasDestination_ || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    if (pathPending()) return NavMeshPathStatus::PathComplete;
    return ag->corridor.getLastPoly() == targetRef_ ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

// Length of the way still ahead, from the crowd's position through the corners. Infinity means
// unknown: no slot, no destination or a path still pending, so a test for "close enough" does not
// succeed too early. A request that ended without a path gives 0.
float NavMeshAgent::remainingDistance() const {
    NavMeshImpl& n = Nav();
    const dtCrowdAgent* ag = n.AgentOf(*this);
    if (!ag || !hasDestination_ || pathPending()) return kInfinity;
    if (!hasPath()) return 0.0f;
    constexpr int kCorners = 32;
    float corners[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef refs[kCorners];
    // findCorners is not const in Detour because it trims the corridor's corner work through the
    // same object, hence the cast.
    auto& corridor = const_cast<dtPathCorridor&>(ag->corridor);
    int count = corridor.findCorners(corners, flags, refs, kCorners, const_cast<dtNavMeshQuery*>(n.crowd->getNavMeshQuery()),
                                     n.crowd->getFilter(0));
    Vector3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    float d = 0.0f;
    for (int i = 0; i < count; ++i) {
        Vector3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        d += glm::length(c - at);
        at = c;
    }
    const float* target = corridor.getTarget();
    // A full list means the path may go on past the 32nd corner. The rest is taken as a straight
    // line to the target, so the result can then be shorter than the real way.
    if (count == kCorners) d += glm::length(Vector3(target[0], target[1], target[2]) - at);
    return d;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    return ag ? Vector3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vector3(0.0f);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    return ag ? Vector3(ag->nvel[0], ag->nvel[1], ag->nvel[2]) : Vector3(0.0f);
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = Nav().AgentOf(*this);
    return ag ? Vector3(ag->npos[0], ag->npos[1], ag->npos[2]) : transform().position();
}

// For a host that moves the entity itself. The point is moved along the agent's corridor, so npos
// becomes the place reached on the mesh, which can differ from p. The glide restarts there so that
// the next step does not blend from the old position.
void NavMeshAgent::SetNextPosition(const Vector3& p) {
    NavMeshImpl& n = Nav();
    if (index_ < 0 || !n.crowd || !IsFinite(p)) return;
    dtCrowdAgent* ag = n.crowd->getEditableAgent(index_);
    float pt[3] = {p.x, p.y, p.z};
    ag->corridor.movePosition(pt, const_cast<dtNavMeshQuery*>(n.crowd->getNavMeshQuery()), n.crowd->getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
    glideFrom_ = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
}

// Takes the agent out of the crowd and adds it again at the nearest mesh point, instead of sliding
// it there through the corridor. An open destination survives, because AddAgent asks for it again
// from the new place. Returns false and changes nothing when no mesh lies near pos.
bool NavMeshAgent::Warp(const Vector3& pos) {
    NavMeshImpl& n = Nav();
    if (!n.crowd || !IsFinite(pos)) return false;
    dtPolyRef ref;
    Vector3 nearest;
    if (!n.Nearest(pos, n.crowd->getQueryHalfExtents(), ref, nearest)) {
        Debug::LogWarning("NavMeshAgent on '" + entity()->name + "': cannot warp to " + Math::ToString(pos) +
                          ", off the navigation mesh");
        return false;
    }
    // The crowd places a new agent where its entity stands; an agent whose host moves the entity keeps it there.
    Vector3 keep = transform().position();
    n.RemoveAgent(this);
    transform().SetPosition(nearest);
    n.AddAgent(this);
    if (!updatePosition) transform().SetPosition(keep);
    return index_ >= 0;
}

void NavMeshAgent::ResetPath() {
    NavMeshImpl& n = Nav();
    // Cleared even without a crowd; otherwise AddAgent would take up the old destination after the
    // next bake.
    hasDestination_ = false;
    if (n.crowd && index_ >= 0) n.crowd->resetMoveTarget(index_);
}

// ---- NavMeshObstacle -------------------------------------------------------------------------------------

NavMeshObstacle::~NavMeshObstacle() {
    if (registered_) {
        NavMeshImpl& n = Nav();
        if (n.crowd && index_ >= 0) n.crowd->removeAgent(index_);
        std::erase(n.obstacles, this);
    }
}

void NavMeshObstacle::OnEnable() {
    if (registered_) return;
    registered_ = true;
    // Update derives velocity from the change since lastPos_, so a stale value would show up as
    // one huge jump. The crowd slot is not taken here; Update adds it on the next step.
    lastPos_ = transform().TransformPoint(center);
    still_ = 0.0f;
    Nav().obstacles.push_back(this);
}

void NavMeshObstacle::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    NavMeshImpl& n = Nav();
    if (n.crowd && index_ >= 0) n.crowd->removeAgent(index_);
    index_ = -1;
    // The obstacle leaves the list and loses carved_ before the tiles are rebuilt, so BuildTile no
    // longer marks its hole.
    std::erase(n.obstacles, this);
    if (carved_) {
        carved_ = false;
        // Adds the sizes of both shapes so that the range covers either one: a size of 2 each way
        // with radius 0.5 and height 2 gives (2.5, 4, 2.5).
        Vector3 half = glm::abs(size) + Vector3(radius, height, radius);
        n.RebuildTilesAround(carvedAt_ - half, carvedAt_ + half);
    }
}

namespace {
const GameStateRegistrar kNavMeshState{"Engine::NavMesh", {GameState::kEngineLayer, 0}, &NavMesh::Clear};
}

}  // namespace Engine

// ---- Saved bakes -------------------------------------------------------------------------------------------

namespace Engine {

namespace {

// "HNAV", then the format, the tile count and each tile's size and bytes, in the machine's byte order (a cache
// for this machine, not an exchange format).
constexpr std::uint32_t kSavedMagic = 0x56414e48u;
// Belongs to the byte layout written by SaveBakedData: change it along with that layout, so that
// LoadBakedData refuses older data instead of misreading it.
constexpr std::uint32_t kSavedVersion = 1;

// Appends the raw bytes of v, so T must be a plain value without pointers.
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

template <class T>
bool Get(const std::vector<std::uint8_t>& in, std::size_t& at, T& v) {
    // at does not pass the end, since it advances only after a check like this one, so the
    // subtraction cannot wrap. Copying with memcpy allows values at unaligned places.
    if (in.size() - at < sizeof(T)) return false;
    std::memcpy(&v, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

// Rounds up to a multiple of 4, as Detour does between the parts of a tile: 5 becomes 8 and 8
// stays 8.
int Align4(std::size_t n) { return static_cast<int>((n + 3) & ~static_cast<std::size_t>(3)); }

// The size Detour lays a tile out in from its header's counts; a tile whose bytes differ is not one.
bool TileSizeFits(const unsigned char* data, std::size_t size, int& tx, int& tz) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // Negative counts are refused before the sum below, where they would turn into huge unsigned
    // sizes.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 || h.layer != 0)
        return false;
    const std::size_t expected =
        static_cast<std::size_t>(Align4(sizeof(dtMeshHeader))) + Align4(sizeof(float) * 3 * h.vertCount) +
        Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
        Align4(sizeof(dtPolyDetail) * h.detailMeshCount) + Align4(sizeof(float) * 3 * h.detailVertCount) +
        Align4(sizeof(unsigned char) * 4 * h.detailTriCount) + Align4(sizeof(dtBVNode) * h.bvNodeCount) +
        Align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    tx = h.x;
    tz = h.y;
    return expected == size;
}

// Puts the stored tile for this position into the mesh. The bytes are copied into memory from
// dtAlloc because the mesh releases them with Detour's own free. A tile that went in is erased
// from the map, and LoadBakedData reads what remains as a mismatch.
bool AddSavedTile(dtNavMesh& mesh, int tx, int tz) {
    auto it = gSavedTiles->find({tx, tz});
    if (it == gSavedTiles->end()) return false;
    const std::vector<unsigned char>& bytes = it->second;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    if (dtStatusFailed(mesh.addTile(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    gSavedTiles->erase(it);
    return true;
}

}  // namespace

// Writes the tiles as they stand in the mesh, row by row, after a 12-byte head of magic, version
// and count; each tile is its size followed by its bytes. The result is empty when nothing is
// baked.
std::vector<std::uint8_t> NavMesh::SaveBakedData() {
    std::vector<std::uint8_t> out;
    const NavMeshImpl& n = Nav();
    if (!n.mesh) return out;
    const dtNavMesh& mesh = *n.mesh;
    std::vector<const dtMeshTile*> tiles;
    for (int z = 0; z < n.tilesZ; ++z)
        for (int x = 0; x < n.tilesX; ++x)
            if (const dtMeshTile* t = mesh.getTileAt(x, z, 0); t && t->header && t->data) tiles.push_back(t);
    Put(out, kSavedMagic);
    Put(out, kSavedVersion);
    Put(out, static_cast<std::uint32_t>(tiles.size()));
    for (const dtMeshTile* t : tiles) {
        Put(out, static_cast<std::uint32_t>(t->dataSize));
        out.insert(out.end(), t->data, t->data + t->dataSize);
    }
    return out;
}

// Reads and checks the saved tiles, then runs Build with them in place of rasterising. The sources
// are still needed: they fix the bounds and the tile grid, and obstacles that carve later rebuild
// tiles from their triangles. Any failure leaves no mesh, so the caller has to bake.
bool NavMesh::LoadBakedData(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s,
                            const std::vector<std::uint8_t>& data) {
    std::map<std::pair<int, int>, std::vector<unsigned char>> tiles;
    std::size_t at = 0;
    std::uint32_t magic = 0, version = 0, count = 0;
    bool ok = Get(data, at, magic) && Get(data, at, version) && Get(data, at, count) && magic == kSavedMagic &&
              version == kSavedVersion;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::uint32_t size = 0;
        int tx = 0, tz = 0;
        // The size is compared with the bytes left before they are looked at, and a second tile
        // for the same position is refused, as it would replace the first in the map.
        ok = Get(data, at, size) && data.size() - at >= size &&
             TileSizeFits(data.data() + at, size, tx, tz) && !tiles.count({tx, tz});
        if (!ok) break;
        tiles[{tx, tz}].assign(data.data() + at, data.data() + at + size);
        at += size;
    }
    // Bytes left over after the last tile count as damage too.
    if (!ok || at != data.size()) {
        Debug::LogError("NavMesh: the saved bake is damaged; it is not used");
        Nav().Free();
        return false;
    }
    // Points at a local map, so it must be null again before this function returns; it is set only
    // for the length of the Build call.
    gSavedTiles = &tiles;
    const bool built = Nav().Build(sources, s);
    gSavedTiles = nullptr;
    // Every saved tile found its place in the mesh the sources make.
    if (built && tiles.empty()) return true;
    // Reached when Build failed or when saved tiles are left over, as happens when the sources now
    // give fewer tiles than the ones that were saved.
    Debug::LogError("NavMesh: the saved bake does not fit this geometry; it is not used");
    Nav().Free();
    return false;
}

}  // namespace Engine
