// OpenGL drawing of camera views: GPU copies of meshes, textures, terrains and render targets, kept while their
// sources live, and one pass per camera (sky or clear, terrains, opaque meshes, decals, lines, transparent
// meshes, sprites, particles).
#include "engine/desktop/GlRenderer.h"

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/desktop/GlPostProcess.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlShaders.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainAppearance.h"
#include "engine/render/TerrainSeams.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/Entity.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>

namespace Engine {

using namespace GlProgram;

namespace {

constexpr int kSweepEvery = 600;         // frames between sweeps of GPU copies whose sources are gone
constexpr int kMaxTerrainSide = 513;     // vertices per terrain side; finer height maps are sampled
constexpr GLenum kMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
constexpr GLenum kTexAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)


// The GPU copy of one mesh and what it was made from. The copy is rebuilt when the vertex array's
// address or one of the counts differs, so those are the changes that get noticed. A count of 0
// marks a mesh that is empty or was refused.
struct MeshEntry {
    std::shared_ptr<LiveFlag> live;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    const void* vertexData = nullptr;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
};

// Remembers the pixel array, the size and the quality limit of the upload. Anisotropy is kept
// apart from these because changing it needs no new upload.
struct TextureEntry {
    std::shared_ptr<LiveFlag> live;
    GLuint texture = 0;
    const void* data = nullptr;
    std::size_t size = 0;
    int width = 0, height = 0, limit = 0;
    float anisotropy = 1.0f;
};

struct TargetEntry {
    std::shared_ptr<LiveFlag> live;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    unsigned version = 0;
};

// Holds its height data by shared pointer, so the address used as the key cannot be reused while
// the entry exists; that is why it has no live flag. The dirty flag lives on the heap so that
// callbacks can hold it weakly.
struct TerrainEntry {
    std::shared_ptr<TerrainData> data;
    EventToken token = 0;
    std::shared_ptr<bool> dirty = std::make_shared<bool>(true);
    // The seams last joined: the neighbours' table version, the neighbours and what they were made of. A
    // neighbour's heights changing (a crater at the seam) joins the seam again.
    unsigned seamsVersion = ~0u;
    const Terrain* seamsOf = nullptr;
    std::vector<std::pair<std::weak_ptr<TerrainData>, EventToken>> watched;
    // Takes the callbacks off the neighbours that still exist; one that is gone took its callback
    // list with it.
    void Unwatch() {
        for (auto& [w, token] : watched)
            if (auto d = w.lock()) d->onHeightsChanged().Remove(token);
        watched.clear();
    }
    GLuint vao = 0, vbo = 0, ibo = 0, splat = 0;
    GLsizei count = 0;
};

// Interleaved position, colour and texture coordinate of the lines and particles built each frame.
struct UnlitVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

}  // namespace

constexpr int kShadowMapSize = 2048;     // texels a side
constexpr GLenum kShadowUnit = 7;        // texture unit the lit programs read the shadow map from
constexpr float kShadowCastersBehind = 150.0f;  // metres up the sun's rays that casters are still caught

// Everything the renderer keeps on the GPU, plus the shadow state of the view being drawn. The lit
// and unlit programs read that state through Common, so RenderShadows must run before the first
// draw of a view. The destructor needs the GL context to be current.
struct GlRenderer::Impl {
    Program mesh, terrain, unlit, sky, depth;
    GlPostProcess post;
    // Where the screen's picture is drawn: the window (0), or a canvas of the game's screen size when that is
    // smaller than the full-screen display, shown stretched over it.
    GLuint screenFbo = 0, canvasColor = 0, canvasDepth = 0;
    int canvasW = 0, canvasH = 0, displayW = 0, displayH = 0;
    // Setting screenFbo back to 0 is what sends drawing to the window again, since 0 names the
    // window's own framebuffer.
    void ReleaseCanvas() {
        if (screenFbo) glDeleteFramebuffers(1, &screenFbo);
        if (canvasColor) glDeleteTextures(1, &canvasColor);
        if (canvasDepth) glDeleteRenderbuffers(1, &canvasDepth);
        screenFbo = canvasColor = canvasDepth = 0;
        canvasW = canvasH = 0;
    }
    GLuint shadowFbo = 0, shadowMap = 0;
    // The shadows of the view being drawn: 0 none, 1 hard, 2 soft.
    int shadowMode = 0;
    // Takes a world position to shadow-map coordinates; with the reach and the texel size in
    // metres below it, it describes the last shadow pass and counts only while shadowMode is not
    // 0.
    Matrix4x4 shadowMatrix{1.0f};
    float shadowDistance = 0.0f, shadowTexel = 0.0f;
    GLuint emptyVao = 0, white = 0;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::unordered_map<const RenderTexture*, TargetEntry> targets;
    std::unordered_map<const TerrainData*, TerrainEntry> terrains;
    std::set<const void*> refused;  // bad content logged once
    int screenW = 1, screenH = 1;
    int frames = 0;
    // Stays 0 when the driver has no anisotropic filtering; the uploads set the filter parameter
    // only when this is above 1.
    float maxAnisotropy = 0.0f;

    ~Impl();
    void Sweep();
    MeshEntry* MeshFor(const Mesh& m);
    GLuint TextureFor(const Texture* t);
    // Samples a texture takes along a slanted view: forced on by the settings, several; otherwise one, since the
    // game's textures ask for none of their own.
    float Anisotropy() const {
        if (QualitySettings::anisotropicFiltering() != QualitySettings::AnisotropicFiltering::ForceEnable) return 1.0f;
        // A driver limit of 4 gives 4, one of 32 is cut to 16, and the 0 of a driver without the
        // extension becomes 1.
        return std::max(1.0f, std::min(maxAnisotropy, 16.0f));
    }
    GLuint TextureOf(const Material& m, const char* property, Vector4& st);
    TargetEntry* TargetFor(RenderTexture& t);
    TerrainEntry* TerrainFor(const Terrain& t);
    void Common(Program& p, const CameraView& v, const Matrix4x4& viewProj);
    void DrawSky(const CameraView& v, const Matrix4x4& viewProj);
    // The sun's depth over the part of the view within the shadow distance, when the settings and the light ask
    // for shadows; sets shadowMode and the matrices the lit programs read.
    void RenderShadows(const CameraView& v);
    void DrawTerrain(const Terrain& t, const CameraView& v, const Matrix4x4& viewProj);
    // The mesh program's per-draw uniforms (model, normal matrix, colour, lighting, the main texture's tiling) and
    // the main texture on unit 0.
    void SetMeshSurface(const Matrix4x4& model, const Material& m);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const CameraView& v, const Matrix4x4& viewProj);
    void DrawUnlit(const std::vector<UnlitVertex>& verts, const std::vector<std::uint32_t>& idx, GLuint tex,
                   const Color& tint, bool round);
    void DrawLines(const CameraView& v, const Matrix4x4& viewProj);
    void DrawParticles(const CameraView& v, const Matrix4x4& viewProj);
    void DrawDecals(const CameraView& v, const Matrix4x4& viewProj);
    void DrawSprites(const CameraView& v, const Matrix4x4& viewProj);
    // Remembers the address and not the message, so one object is reported a single time whatever
    // is said about it later.
    void RefuseOnce(const void* what, const std::string& message) {
        if (refused.insert(what).second) Debug::LogError(message);
    }
};

// Names that were never made are 0, which the GL delete calls ignore, so refused meshes and
// textures need no test. Terrain callbacks are removed while the entry still holds its data.
GlRenderer::Impl::~Impl() {
    for (auto& [k, e] : meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [k, e] : textures) glDeleteTextures(1, &e.texture);
    for (auto& [k, e] : targets) {
        glDeleteFramebuffers(1, &e.fbo);
        glDeleteTextures(1, &e.color);
        glDeleteRenderbuffers(1, &e.depth);
    }
    for (auto& [k, e] : terrains) {
        e.data->onHeightsChanged().Remove(e.token);
        e.Unwatch();
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        glDeleteTextures(1, &e.splat);
    }
    GLuint vaos[] = {emptyVao, dynVao};
    glDeleteVertexArrays(2, vaos);
    GLuint bufs[] = {dynVbo, dynIbo};
    glDeleteBuffers(2, bufs);
    glDeleteTextures(1, &white);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowMap);
    ReleaseCanvas();
    for (Program* p : {&mesh, &terrain, &unlit, &sky, &depth})
        if (p->id) glDeleteProgram(p->id);
}

// Frees the copies whose sources have been destroyed. The key pointers may dangle by now, so they
// are not followed; the live flag, shared with the source, is what tells.
void GlRenderer::Impl::Sweep() {
    std::erase_if(meshes, [](auto& kv) {
        const MeshEntry& e = kv.second;
        if (e.live->alive) return false;
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        return true;
    });
    std::erase_if(textures, [](auto& kv) {
        if (kv.second.live->alive) return false;
        glDeleteTextures(1, &kv.second.texture);
        return true;
    });
    std::erase_if(targets, [](auto& kv) {
        const TargetEntry& e = kv.second;
        if (e.live->alive) return false;
        glDeleteFramebuffers(1, &e.fbo);
        glDeleteTextures(1, &e.color);
        glDeleteRenderbuffers(1, &e.depth);
        return true;
    });
    // A terrain copy we alone still hold is of a terrain that has gone.
    std::erase_if(terrains, [](auto& kv) {
        const TerrainEntry& e = kv.second;
        // A count of 1 is the reference held by this entry itself.
        if (e.data.use_count() > 1) return false;
        e.data->onHeightsChanged().Remove(e.token);
        const_cast<TerrainEntry&>(e).Unwatch();
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
        glDeleteTextures(1, &e.splat);
        return true;
    });
}

// Returns the up-to-date GPU copy, building it on first use or after a change, or null when there
// is nothing to draw. Entries of an unordered_map stay where they are when others are added, so
// the pointer holds until the entry is erased.
MeshEntry* GlRenderer::Impl::MeshFor(const Mesh& m) {
    auto [it, fresh] = meshes.try_emplace(&m);
    MeshEntry& e = it->second;
    if (!fresh && e.live.get() != m.liveFlag().get()) fresh = true;  // another mesh at a freed address
    const bool changed = e.vertexData != m.vertices.data() || e.vertexCount != m.vertices.size() ||
                         e.indexCount != m.indices.size();
    if (!fresh && !changed) return e.count > 0 ? &e : nullptr;
    e.live = m.liveFlag();
    e.vertexData = m.vertices.data();
    e.vertexCount = m.vertices.size();
    e.indexCount = m.indices.size();
    // What the mesh looks like is recorded and the count zeroed before the indices are checked. A
    // refused mesh therefore takes the early return above from then on, without another scan,
    // until it changes.
    e.count = 0;
    const std::size_t n = m.vertices.size();
    // An index past the last vertex would make the GPU read outside the buffer, so the whole mesh
    // is refused before anything is uploaded.
    for (std::uint32_t i : m.indices)
        if (i >= n) {
            RefuseOnce(&m, "Mesh '" + m.name + "': a triangle names vertex " + std::to_string(i) + " of " +
                               std::to_string(n) + "; the mesh is not drawn");
            return nullptr;
        }
    std::vector<float> interleaved;
    interleaved.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = m.vertices[i];
        // Meshes may have fewer normals or texture coordinates than vertices; the missing ones
        // become straight up and (0, 0).
        const Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2(0.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
    }
    // The GL names are made once; a changed mesh refills the same buffers.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the bound vertex array. It must therefore come after
    // the array is bound, and the array is released below so that later index bindings do not
    // alter it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture coordinate
    // at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    e.count = static_cast<GLsizei>(m.indices.size());
    return e.count > 0 ? &e : nullptr;
}

// Gives white for no texture, the colour picture of a render texture, and otherwise an uploaded
// copy. An upload binds to whichever texture unit is active, so callers select their unit before
// calling.
GLuint GlRenderer::Impl::TextureFor(const Texture* t) {
    if (!t) return white;
    if (const auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        TargetEntry* e = TargetFor(const_cast<RenderTexture&>(*rt));
        return e ? e->color : white;
    }
    const int limit = QualitySettings::masterTextureLimit();
    const float aniso = Anisotropy();
    auto [it, fresh] = textures.try_emplace(t);
    TextureEntry& e = it->second;
    if (!fresh && e.live.get() != t->liveFlag().get()) fresh = true;
    // The copy is current when the pixel array, its size, the dimensions and the quality limit are
    // all as they were at upload.
    if (!fresh && e.data == t->pixels.data() && e.size == t->pixels.size() && e.width == t->width &&
        e.height == t->height && e.limit == limit) {
        if (e.texture && e.anisotropy != aniso) {
            // The setting changed: the same pixels, filtered anew.
            glBindTexture(GL_TEXTURE_2D, e.texture);
            if (maxAnisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTexAnisotropy, aniso);
            e.anisotropy = aniso;
        }
        return e.texture ? e.texture : white;
    }
    // Recorded before the pixels are checked, so bad content is not measured again on each draw,
    // only after it changes.
    e.anisotropy = aniso;
    e.live = t->liveFlag();
    e.data = t->pixels.data();
    e.size = t->pixels.size();
    e.width = t->width;
    e.height = t->height;
    e.limit = limit;
    // Four bytes a pixel: an 8 x 8 texture must bring exactly 256 bytes, or the loops below would
    // read past the end or misplace rows.
    if (t->width < 1 || t->height < 1 ||
        t->pixels.size() != static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4) {
        RefuseOnce(t, "Texture '" + t->name + "': " + std::to_string(t->pixels.size()) + " bytes do not make " +
                          std::to_string(t->width) + " x " + std::to_string(t->height) + " RGBA pixels; drawn white");
        return white;
    }
    // Rows go in bottom first, so texture coordinate v = 0 is the bottom of the picture. The quality setting
    // halves the size `limit` times by averaging blocks of pixels.
    const int f = 1 << limit;
    // Each side is held at 1 or more, and the block size follows from the result. A 256 x 2
    // texture with limit 2 has f = 4: w = 64 and h = 1, averaged from blocks of 4 x 2. Pixels left
    // over when a side does not divide evenly are dropped, so reads stay inside the picture.
    const int w = std::max(1, t->width / f), h = std::max(1, t->height / f);
    const int bx = t->width / w, by = t->height / h;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < by; ++dy)
                    for (int dx = 0; dx < bx; ++dx) {
                        // Counts source rows from the bottom: with height 8 and blocks of 2,
                        // output row 0 averages source rows 7 and 6.
                        const int sy = t->height - 1 - (y * by + dy);
                        sum += t->pixels[(static_cast<std::size_t>(sy) * t->width + x * bx + dx) * 4 + c];
                    }
                px[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / (bx * by));
            }
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The minifying filter set next reads the smaller levels, so they have to be made again after
    // each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (maxAnisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTexAnisotropy, aniso);
    return e.texture;
}

// Fills st in all cases: scale 1 and offset 0 when the material has no such texture, otherwise its
// tiling in x, y and its offset in z, w. The white fallback leaves a colour multiplied by it
// unchanged.
GLuint GlRenderer::Impl::TextureOf(const Material& m, const char* property, Vector4& st) {
    const MaterialTexture* mt = m.GetTexture(property);
    st = Vector4(1, 1, 0, 0);
    if (!mt) return white;
    st = Vector4(mt->scale.x, mt->scale.y, mt->offset.x, mt->offset.y);
    return TextureFor(TextureRegistry::Find(mt->texture).get());
}

TargetEntry* GlRenderer::Impl::TargetFor(RenderTexture& t) {
    auto [it, fresh] = targets.try_emplace(&t);
    TargetEntry& e = it->second;
    if (!fresh && e.live.get() != t.liveFlag().get()) fresh = true;
    // A new version number or size asks for fresh storage; otherwise the existing framebuffer is
    // handed back with its contents.
    if (!fresh && e.version == t.version() && e.width == t.width && e.height == t.height) return &e;
    e.live = t.liveFlag();
    e.version = t.version();
    e.width = t.width;
    e.height = t.height;
    if (!e.fbo) {
        glGenFramebuffers(1, &e.fbo);
        glGenTextures(1, &e.color);
        glGenRenderbuffers(1, &e.depth);
    }
    glBindTexture(GL_TEXTURE_2D, e.color);
    // New storage has no defined contents until something is drawn or cleared into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Making the target changed the framebuffer binding. RenderView calls this first and binds its
    // destination later, so its own drawing does not depend on what is left bound here.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    if (!complete) {
        RefuseOnce(&t, "RenderTexture '" + t.name + "': the graphics driver cannot draw into a " + std::to_string(t.width) +
                           " x " + std::to_string(t.height) + " texture");
        return nullptr;
    }
    return &e;
}

// Gives the GPU copy of a tile's heights and splat map, rebuilding it when its own heights, a
// watched neighbour's heights or the table of neighbours changed. The tile's terrainData must be
// set.
TerrainEntry* GlRenderer::Impl::TerrainFor(const Terrain& tile) {
    const std::shared_ptr<TerrainData>& d = tile.terrainData;
    auto [it, fresh] = terrains.try_emplace(d.get());
    TerrainEntry& e = it->second;
    // The callbacks hold the flag weakly: one that fires after the entry is gone finds nothing to
    // mark.
    std::weak_ptr<bool> flag = e.dirty;
    auto markDirty = [flag](int, int, int, int) {
        if (auto f = flag.lock()) *f = true;
    };
    // The tile's own callback is added once, when the entry is made; later rebuilds keep it.
    if (fresh) {
        e.data = d;
        e.token = d->onHeightsChanged().Add(markDirty);
    }
    const TerrainSeams::Neighbors around = TerrainSeams::Of(tile);
    // The entry is keyed by the height data but joined to one tile's neighbours. When another tile
    // with the same data is drawn, it takes the entry over and the seams are made again.
    if (e.seamsVersion != TerrainSeams::version() || e.seamsOf != &tile) {
        e.seamsVersion = TerrainSeams::version();
        e.seamsOf = &tile;
        // The old neighbours are let go first; otherwise each change of the table would add one
        // more callback to those that stayed.
        e.Unwatch();
        // Only the right and top edges are stitched below, so only those two neighbours matter.
        // One that shares this tile's data is skipped, since the tile's own callback already
        // covers it.
        for (const Terrain* n : {around.right.get(), around.top.get()})
            if (n && n->terrainData && n->terrainData != d)
                e.watched.emplace_back(n->terrainData, n->terrainData->onHeightsChanged().Add(markDirty));
        *e.dirty = true;
    }
    if (!*e.dirty) return &e;
    *e.dirty = false;
    const TerrainData& t = *d;
    const int res = t.heightmapResolution();
    // Rounds the stride up so that no side has more than 513 vertices. A resolution of 513 gives
    // (512 + 511) / 512 = 1, and one of 1025 gives 1535 / 512 = 2, which is again 513 samples.
    const int step = std::max(1, (res - 1 + kMaxTerrainSide - 2) / (kMaxTerrainSide - 1));
    std::vector<int> samples;
    for (int s = 0; s < res - 1; s += step) samples.push_back(s);
    // The last sample is added apart from the loop, so the mesh reaches the tile's edge even when
    // the stride does not divide evenly. Resolution 600 has stride 2: 0, 2, up to 598, and then
    // 599.
    samples.push_back(res - 1);
    const int side = static_cast<int>(samples.size());
    const Vector3 size = t.size();
    const float last = static_cast<float>(res - 1);
    std::vector<float> verts;
    verts.reserve(static_cast<std::size_t>(side) * side * 8);
    for (int iz = 0; iz < side; ++iz)
        for (int ix = 0; ix < side; ++ix) {
            const int sx = samples[static_cast<std::size_t>(ix)], sz = samples[static_cast<std::size_t>(iz)];
            const float u = static_cast<float>(sx) / last, v = static_cast<float>(sz) / last;
            const Vector3 n = t.GetInterpolatedNormal(u, v);
            float y = t.GetHeight(sx, sz) * size.y;
            // The far column and row take their heights from the seam with the neighbour, so that
            // adjoining tiles meet there.
            if (ix == side - 1 || iz == side - 1) y = TerrainSeams::StitchedHeight(tile, around, u, v, y);
            // The same eight-float layout as a mesh, so the terrain program can share the mesh
            // vertex shader. Positions are relative to the tile's corner; DrawTerrain adds the
            // tile's position.
            verts.insert(verts.end(), {u * size.x, y, v * size.z, n.x, n.y, n.z, u, v});
        }
    std::vector<std::uint32_t> idx;
    idx.reserve(static_cast<std::size_t>(side - 1) * (side - 1) * 6);
    for (int iz = 0; iz + 1 < side; ++iz)
        for (int ix = 0; ix + 1 < side; ++ix) {
            // The four corners of one cell. With three vertices a side, the first cell is a = 0, b
            // = 1, c = 3, dd = 4, giving triangles 0 3 1 and 1 3 4.
            const std::uint32_t a = static_cast<std::uint32_t>(iz * side + ix), b = a + 1;
            const std::uint32_t c = a + static_cast<std::uint32_t>(side), dd = c + 1;
            // Up-facing triangles in the game's winding.
            idx.insert(idx.end(), {a, c, b, b, c, dd});
        }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glGenTextures(1, &e.splat);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    e.count = static_cast<GLsizei>(idx.size());

    // The first four alpha-map layers go into the splat texture's four channels.
    const int ar = t.alphamapResolution(), layers = t.alphamapLayers();
    if (layers > 4)
        RefuseOnce(d.get(), "Terrain: " + std::to_string(layers) + " alpha-map layers; the first four are drawn");
    const auto maps = t.GetAlphamaps(0, 0, ar, ar);
    // Starts at zero, so layers or cells that the maps do not supply carry no weight.
    std::vector<std::uint8_t> splat(static_cast<std::size_t>(ar) * ar * 4, 0);
    for (int y = 0; y < ar && y < static_cast<int>(maps.size()); ++y)
        for (int x = 0; x < ar && x < static_cast<int>(maps[static_cast<std::size_t>(y)].size()); ++x) {
            const auto& w = maps[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Weights are clamped to 0..1 and rounded to the nearest byte: 0.5 becomes 128.
            for (int l = 0; l < 4 && l < static_cast<int>(w.size()); ++l)
                splat[(static_cast<std::size_t>(y) * ar + x) * 4 + l] =
                    static_cast<std::uint8_t>(Math::Clamp01(w[static_cast<std::size_t>(l)]) * 255.0f + 0.5f);
        }
    glBindTexture(GL_TEXTURE_2D, e.splat);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ar, ar, 0, GL_RGBA, GL_UNSIGNED_BYTE, splat.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &e;
}

// Puts the program in use and sets the values of the view that the scene programs share: camera,
// fog, light and shadows. It must come before a pass sets its own uniforms, since those go to the
// program in use. Uniforms a program lacks have location -1 and are ignored.
void GlRenderer::Impl::Common(Program& p, const CameraView& v, const Matrix4x4& viewProj) {
    glUseProgram(p.id);
    SetMatrix(p["uViewProj"], viewProj);
    glUniform3f(p["uCameraPos"], v.position.x, v.position.y, v.position.z);
    glUniform1i(p["uFogMode"], v.fog ? static_cast<int>(v.fogMode) : 0);
    SetRgb(p["uFogColor"], v.fogColor);
    glUniform3f(p["uFogParams"], v.fogDensity, v.fogStart, v.fogEnd);
    // Without a light the colour is black, so the direction chosen here adds nothing and only the
    // ambient light is left.
    const Vector3 dir = v.light ? v.light->direction() : Vector3(0, -1, 0);
    const Color lc = v.light ? v.light->color * v.light->intensity : Color(0, 0, 0, 1);
    glUniform3f(p["uLightDir"], dir.x, dir.y, dir.z);
    SetRgb(p["uLightColor"], lc);
    SetRgb(p["uAmbient"], v.ambient);
    glUniform1i(p["uShadows"], shadowMode);
    glUniform1i(p["uShadowMap"], static_cast<GLint>(kShadowUnit));
    SetMatrix(p["uShadowMatrix"], shadowMatrix);
    glUniform1f(p["uShadowDistance"], shadowDistance);
    glUniform1f(p["uShadowTexel"], shadowTexel);
}

void GlRenderer::Impl::RenderShadows(const CameraView& v) {
    // Cleared before any way out, so a view without shadows does not inherit those of the view
    // drawn before it.
    shadowMode = 0;
    const auto quality = QualitySettings::shadows();
    const float distance = std::min(QualitySettings::shadowDistance(), v.farClip);
    if (quality == QualitySettings::ShadowQuality::Disable || !v.light || v.light->shadows == Light::Shadows::None ||
        !(distance > 0.0f) || !shadowFbo)
        return;
    // A sphere around the part of the view that gets shadows: the frustum from the camera out to the distance.
    const Vector3 forward = Math::Normalized(Vector3(v.view[0][2], v.view[1][2], v.view[2][2]));
    // Used as it is for orthographic views and views without a camera: a sphere as wide as the
    // whole shadow distance.
    float radius = distance;
    if (v.camera && !v.camera->orthographic) {
        const float h = distance * std::tan(glm::radians(v.camera->fieldOfView) * 0.5f);
        const float aspect = v.pixelRect.height > 0.0f ? v.pixelRect.width / v.pixelRect.height : 1.0f;
        // The distance from the middle of the stretch to a far corner: half the distance ahead, h
        // up and h times the aspect sideways. For 100 m, 60 degrees and 4:3, h is 57.7 and the
        // radius about 108 m.
        radius = std::sqrt(0.25f * distance * distance + h * h * (1.0f + aspect * aspect));
    }
    const Vector3 centre = v.position + forward * (distance * 0.5f);
    const Vector3 d = Math::Normalized(v.light->direction());
    // lookAt needs an up vector that is not parallel to the view direction, so a sun almost
    // straight overhead uses +Z.
    const Vector3 up = std::abs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Looks from the world's origin and not from the camera, so this matrix depends on the sun's
    // direction alone and the texel grid stays fixed in the world while the camera moves.
    const Matrix4x4 lightView = glm::lookAt(Vector3(0.0f), d, up);
    // The box moves in whole texels, so shadow edges stay put while the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    // With a radius of 102.4 m a texel is 0.1 m, so a centre at 3.27 moves back to 3.2.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The light looks down its negative z axis, so -c.z is the centre's distance along the rays.
    // The near side is pulled back by the extra metres so that things outside the sphere, up
    // towards the sun, still cast into it.
    const Matrix4x4 lightProj =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - kShadowCastersBehind,
                   -c.z + radius);
    const Matrix4x4 lightViewProj = lightProj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Scissor and depth mask both limit glClear, so they are put right before the map is cleared.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: the game's meshes are not all closed, and a slope-scaled offset keeps the lit side clean.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth.id);
    SetMatrix(depth["uViewProj"], lightViewProj);
    // Terrains take shadows but cast none: a whole height field in the sun's depth costs more than the rest of the
    // frame on a software renderer, and vehicles, buildings and props are the shadows a player reads.
    for (const MeshDraw& m : v.opaque) {
        // A draw that comes without a renderer casts a shadow.
        if (m.renderer && !m.renderer->castShadows) continue;
        MeshEntry* e = MeshFor(*m.mesh);
        if (!e) continue;
        SetMatrix(depth["uModel"], m.model);
        glBindVertexArray(e->vao);
        glDrawElements(GL_TRIANGLES, e->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);

    // Clip space to texture space and depth 0..1.
    const Matrix4x4 toTexture = glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    // The matrix on the right acts first: the light's view and projection, then the step that
    // takes -1..1 to 0..1, so -1 becomes 0 and 0 becomes 0.5.
    shadowMatrix = toTexture * lightViewProj;
    shadowDistance = distance;
    shadowTexel = texel;
    // Soft edges need both the quality setting and the light to ask for them; any other pair that
    // got this far gives hard ones.
    const bool soft = quality == QualitySettings::ShadowQuality::All && v.light->shadows == Light::Shadows::Soft;
    shadowMode = soft ? 2 : 1;
}

// Fills the view with one triangle, using the inverse matrix to get from the screen back to the
// world. With fog on, the horizon takes the fog's colour, so distant fogged ground runs into the
// sky.
void GlRenderer::Impl::DrawSky(const CameraView& v, const Matrix4x4& viewProj) {
    glUseProgram(sky.id);
    SetMatrix(sky["uInvViewProj"], glm::inverse(viewProj));
    glUniform3f(sky["uZenith"], 0.30f, 0.52f, 0.85f);
    const Color horizon = v.fog ? v.fogColor : Color(0.75f, 0.83f, 0.90f);
    SetRgb(sky["uHorizon"], horizon);
    glUniform3f(sky["uGround"], 0.36f, 0.35f, 0.33f);
    // The sky neither tests nor writes depth, so whatever is drawn after it lands in front; both
    // are switched on again for the scene.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::Impl::DrawTerrain(const Terrain& t, const CameraView& v, const Matrix4x4& viewProj) {
    TerrainEntry* e = TerrainFor(t);
    if (!e || e->count == 0) return;
    Common(terrain, v, viewProj);
    const Vector3 pos = t.GetPosition();
    // Tiles are moved but not turned or scaled, which is why the normal matrix can be the
    // identity.
    const Matrix4x4 model = Math::TRS(pos, Math::Identity(), Vector3(1.0f));
    SetMatrix(terrain["uModel"], model);
    const glm::mat3 normalMat(1.0f);
    glUniformMatrix3fv(terrain["uNormalMat"], 1, GL_FALSE, &normalMat[0][0]);
    const auto* look = t.GetComponent<TerrainAppearance>();
    const Vector3 size = t.terrainData->size();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, e->splat);
    glUniform1i(terrain["uSplat"], 0);
    static const char* kTex[] = {"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
    Color colors[4];
    float tiles[8];
    for (int i = 0; i < 4; ++i) {
        const TerrainLayer l = look ? look->LayerFor(i) : TerrainAppearance::DefaultLayer(i);
        colors[i] = l.color;
        // How often the layer repeats across the tile: a 1000 m tile with 10 m layer tiles repeats
        // 100 times. A size of zero or less would divide badly and gives one repeat.
        tiles[i * 2] = l.tileSize.x > 0.0f ? size.x / l.tileSize.x : 1.0f;
        tiles[i * 2 + 1] = l.tileSize.y > 0.0f ? size.z / l.tileSize.y : 1.0f;
        // The unit is selected before TextureFor, which may upload and bind; on unit 0 that would
        // push out the splat map.
        glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, TextureFor(l.texture.get()));
        glUniform1i(terrain[kTex[i]], 1 + i);
    }
    // Passes the array as sixteen floats in a row, which relies on Color being r, g, b, a with
    // nothing between.
    glUniform4fv(terrain["uLayerColor"], 4, &colors[0].r);
    glUniform2fv(terrain["uLayerTiles"], 4, tiles);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(e->vao);
    glDrawElements(GL_TRIANGLES, e->count, GL_UNSIGNED_INT, nullptr);
}

// Needs the mesh program in use, so the mesh and decal passes call Common first.
void GlRenderer::Impl::SetMeshSurface(const Matrix4x4& model, const Material& m) {
    SetMatrix(mesh["uModel"], model);
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling: a
    // box stretched to twice its width in x has the x part of its normals halved.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(mesh["uNormalMat"], 1, GL_FALSE, &normalMat[0][0]);
    SetColor(mesh["uColor"], m.GetColor("_Color", m.color));
    // The choice rests on the shader's name: "Unlit/Color" and "Unlit/Decal" skip lighting, and a
    // name without "Unlit" in it is lit.
    glUniform1i(mesh["uLit"], m.shader.find("Unlit") == std::string::npos ? 1 : 0);
    Vector4 st;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m, "_MainTex", st));
    glUniform4f(mesh["uMainST"], st.x, st.y, st.z, st.w);
}

// Serves both the opaque and the transparent list; blending, culling and depth writing are
// whatever RenderView set before the call.
void GlRenderer::Impl::DrawMeshes(const std::vector<MeshDraw>& draws, const CameraView& v, const Matrix4x4& viewProj) {
    if (draws.empty()) return;
    Common(mesh, v, viewProj);
    glUniform1i(mesh["uMainTex"], 0);
    glUniform1i(mesh["uCamoMap"], 1);
    for (const MeshDraw& d : draws) {
        MeshEntry* e = MeshFor(*d.mesh);
        if (!e) continue;
        const Material& m = *d.material;
        SetMeshSurface(d.model, m);
        // A renderer that takes no shadows is lit as if nothing stood between it and the sun.
        glUniform1i(mesh["uShadows"], d.renderer && !d.renderer->receiveShadows ? 0 : shadowMode);
        const bool camo = m.GetTexture("_CamoPatternMap") != nullptr;
        // Set for each draw, on or off, because a uniform keeps its value and the draw before may
        // have had a pattern.
        glUniform1i(mesh["uCamo"], camo ? 1 : 0);
        if (camo) {
            Vector4 st;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, TextureOf(m, "_CamoPatternMap", st));
            glUniform4f(mesh["uCamoST"], st.x, st.y, st.z, st.w);
            SetColor(mesh["uCamoD"], m.GetColor("_CamoBlackTint"));
            SetColor(mesh["uCamoR"], m.GetColor("_CamoRedTint"));
            SetColor(mesh["uCamoG"], m.GetColor("_CamoGreenTint"));
            SetColor(mesh["uCamoB"], m.GetColor("_CamoBlueTint"));
            // Unit 0 is made active again after the pattern was bound on unit 1.
            glActiveTexture(GL_TEXTURE0);
        }
        glBindVertexArray(e->vao);
        glDrawElements(GL_TRIANGLES, e->count, GL_UNSIGNED_INT, nullptr);
    }
}

// Uploads the triangles into the one shared pair of streaming buffers and draws them at once, so
// verts and idx can be reused for the next call. Common must have put the unlit program in use.
void GlRenderer::Impl::DrawUnlit(const std::vector<UnlitVertex>& verts, const std::vector<std::uint32_t>& idx,
                                 GLuint tex, const Color& tint, bool round) {
    if (idx.empty()) return;
    SetColor(unlit["uTint"], tint);
    glUniform1i(unlit["uRound"], round ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UnlitVertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
}

// Turns each line into a ribbon that faces the camera, with two vertices per point and two
// triangles per stretch between points.
void GlRenderer::Impl::DrawLines(const CameraView& v, const Matrix4x4& viewProj) {
    if (v.lines.empty()) return;
    Common(unlit, v, viewProj);
    glUniform1i(unlit["uTex"], 0);
    std::vector<UnlitVertex> verts;
    std::vector<std::uint32_t> idx;
    for (const LineRenderer* line : v.lines) {
        std::vector<Vector3> pts = line->WorldPoints();
        // A closed line gets its first point again at the end, which adds the closing stretch;
        // with two points that would only retrace the line.
        if (line->loop && pts.size() > 2) pts.push_back(pts.front());
        const std::size_t n = pts.size();
        if (n < 2) continue;
        verts.clear();
        idx.clear();
        for (std::size_t i = 0; i < n; ++i) {
            // Position along the line by point number and not by length, from 0 at the first point
            // to 1 at the last. Lines of fewer than two points were skipped above, so n - 1 is not
            // zero.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            // The direction runs from the point before to the point after; at the ends the point
            // itself stands in for the missing one.
            const Vector3 tangent = Math::Normalized(pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
            Vector3 side = Math::Normalized(glm::cross(tangent, Math::Normalized(v.position - pts[i])));
            // Where the line runs straight at the camera the cross product vanishes and gives no
            // side. The world's up axis is tried next and, if the line is vertical as well, the X
            // axis is taken.
            if (Math::Magnitude(side) < 0.5f) side = Math::Normalized(glm::cross(tangent, Vector3(0, 1, 0)));
            if (Math::Magnitude(side) < 0.5f) side = Vector3(1, 0, 0);
            side *= line->WidthAt(t) * 0.5f;
            const Color c = line->ColorAt(t);
            const Vector3 a = pts[i] - side, b = pts[i] + side;
            verts.push_back({a.x, a.y, a.z, c.r, c.g, c.b, c.a, t, 0.0f});
            verts.push_back({b.x, b.y, b.z, c.r, c.g, c.b, c.a, t, 1.0f});
            if (i + 1 < n) {
                const auto k = static_cast<std::uint32_t>(i * 2);
                // Stretch 1 has k = 2 and uses triangles 2 3 4 and 3 5 4, so it shares vertices 2
                // and 3 with the stretch before.
                idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
            }
        }
        const auto& mats = line->drawnMaterials();
        const Material* m = !mats.empty() && mats.front() ? mats.front().get() : nullptr;
        Vector4 st;
        // Lines take the texture but not its tiling: st is filled and left unused.
        const GLuint tex = m ? TextureOf(*m, "_MainTex", st) : white;
        DrawUnlit(verts, idx, tex, m ? m->GetColor("_Color", m->color) : Color::White(), false);
    }
}

void GlRenderer::Impl::DrawParticles(const CameraView& v, const Matrix4x4& viewProj) {
    if (v.particles.empty()) return;
    Common(unlit, v, viewProj);
    glUniform1i(unlit["uTex"], 0);
    // The camera's right and up in world space: the rows of the view rotation.
    const Vector3 right(v.view[0][0], v.view[1][0], v.view[2][0]);
    const Vector3 up(v.view[0][1], v.view[1][1], v.view[2][1]);
    std::vector<UnlitVertex> verts;
    std::vector<std::uint32_t> idx;
    for (const ParticleSystem* ps : v.particles) {
        verts.clear();
        idx.clear();
        for (const Particle& p : ps->particles()) {
            // Half the size to each side along the camera's own axes, so the squares face the
            // screen however the camera is turned.
            const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The number of the square's first vertex: 0, 4, 8 and so on, as all squares of a
            // system go into one draw.
            const auto k = static_cast<std::uint32_t>(verts.size());
            for (int i = 0; i < 4; ++i)
                verts.push_back({corners[i].x, corners[i].y, corners[i].z, p.color.r, p.color.g, p.color.b, p.color.a,
                                 uvs[i][0], uvs[i][1]});
            idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        }
        const Material* m = ps->material.get();
        Vector4 st;
        // A particle without a texture is drawn white under its tint with the program's round
        // switch on.
        const bool textured = m && m->GetTexture("_MainTex");
        const GLuint tex = textured ? TextureOf(*m, "_MainTex", st) : white;
        DrawUnlit(verts, idx, tex, m ? m->GetColor("_Color", m->color) : Color::White(), !textured);
    }
}

// Decals lie on the surfaces they were cut from: drawn blended, just in front of them (polygon offset), without
// writing depth, from both sides since the cut keeps the winding of whatever it was cut from.
void GlRenderer::Impl::DrawDecals(const CameraView& v, const Matrix4x4& viewProj) {
    if (v.decals.empty()) return;
    Common(mesh, v, viewProj);
    glUniform1i(mesh["uMainTex"], 0);
    // The meshes drawn before may have left the pattern switched on in this shared program.
    glUniform1i(mesh["uCamo"], 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Admits equal depths too. The negative offset below pulls the decal towards the camera, ahead
    // of the surface it lies on.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const DecalDraw& d : v.decals) {
        MeshEntry* e = MeshFor(*d.mesh);
        if (!e) continue;
        const Material& m = *d.material;
        SetMeshSurface(d.model, m);
        glBindVertexArray(e->vao);
        glDrawElements(GL_TRIANGLES, e->count, GL_UNSIGNED_INT, nullptr);
    }
    // Puts back the state RenderView's opaque stage runs with: plain depth test, depth writing on,
    // blending off and back faces culled.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Sprites are flat unlit pictures, blended, nudged towards the camera like decals so a mark laid on armour
// never fights with it.
void GlRenderer::Impl::DrawSprites(const CameraView& v, const Matrix4x4& viewProj) {
    if (v.sprites.empty()) return;
    Common(unlit, v, viewProj);
    glUniform1i(unlit["uTex"], 0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    std::vector<UnlitVertex> verts;
    // Each sprite is one quad uploaded by itself, so the same six indices serve them all.
    std::vector<std::uint32_t> idx = {0, 1, 2, 0, 2, 3};
    for (const SpriteRenderer* sr : v.sprites) {
        const auto c = sr->WorldCorners();
        const Rect uv = sr->uvRect();
        const float us[4] = {uv.x, uv.x, uv.x + uv.width, uv.x + uv.width};
        const float vs[4] = {uv.y, uv.y + uv.height, uv.y + uv.height, uv.y};
        const Color col = sr->color;
        verts.clear();
        for (int i = 0; i < 4; ++i) verts.push_back({c[i].x, c[i].y, c[i].z, col.r, col.g, col.b, col.a, us[i], vs[i]});
        const auto& mats = sr->drawnMaterials();
        const Material* m = !mats.empty() && mats.front() ? mats.front().get() : nullptr;
        const GLuint tex = TextureFor(sr->sprite->texture.get());
        DrawUnlit(verts, idx, tex, m ? m->GetColor("_Color", m->color) : Color::White(), false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs the window's GL context to be current and has to succeed before anything is drawn.
// Programs come first, so a shader failure returns before the other GL objects are made.
bool GlRenderer::Init(std::string& error) {
    Impl& g = *impl_;
    if (!Link(g.mesh, GlShaders::kMeshVertex, GlShaders::kMeshFragment, true, error) ||
        !Link(g.terrain, GlShaders::kMeshVertex, GlShaders::kTerrainFragment, true, error) ||
        !Link(g.unlit, GlShaders::kUnlitVertex, GlShaders::kUnlitFragment, true, error) ||
        !Link(g.sky, GlShaders::kSkyVertex, GlShaders::kSkyFragment, false, error) ||
        !Link(g.depth, GlShaders::kDepthVertex, GlShaders::kDepthFragment, false, error)) {
        error = "shader: " + error;
        return false;
    }
    if (!g.post.Init(error)) return false;
    glGenVertexArrays(1, &g.emptyVao);
    glGenTextures(1, &g.white);
    // One opaque white pixel, which stands in wherever a material has no texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The sun's shadow map, compared in the lookup; it stays bound on its own unit for every lit program.
    glGenTextures(1, &g.shadowMap);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a comparison and not the stored depth: 1 where the point is no
    // farther from the sun than what the map holds. With linear filtering, neighbouring results
    // can be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Back to unit 0, so that later texture bindings do not replace the shadow map on its own
    // unit.
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
    // The framebuffer has depth and no colour picture, so there is no colour buffer to draw to or
    // read from.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("The graphics driver cannot draw the sun's shadow map: no shadows");
        glDeleteFramebuffers(1, &g.shadowFbo);
        // A zero name makes RenderShadows leave early, so the renderer goes on without shadows and
        // Init does not fail for this.
        g.shadowFbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenVertexArrays(1, &g.dynVao);
    glGenBuffers(1, &g.dynVbo);
    glGenBuffers(1, &g.dynIbo);
    // The array remembers the buffers bound while its attributes are set up. DrawUnlit can
    // therefore refill the same two buffers without describing them again.
    glBindVertexArray(g.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.dynIbo);
    const GLsizei stride = sizeof(UnlitVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is nine floats, 36 bytes: position at 0, colour at 12, texture coordinate at 28.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    // A core profile lists its extensions one at a time. The limit is asked for only when a
    // matching name is found, since the query would otherwise raise a GL error and fail the check
    // below.
    for (GLint i = 0; i < extensions; ++i) {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && (std::strcmp(ext, "GL_EXT_texture_filter_anisotropic") == 0 ||
                    std::strcmp(ext, "GL_ARB_texture_filter_anisotropic") == 0))
            glGetFloatv(kMaxAnisotropy, &g.maxAnisotropy);
    }
    return glGetError() == GL_NO_ERROR;
}

// Starts a frame by clearing the whole screen picture to black; views are drawn after it. Sizes
// below 1 are raised to 1.
void GlRenderer::BeginFrame(int screenWidth, int screenHeight) {
    Impl& g = *impl_;
    g.screenW = std::max(1, screenWidth);
    g.screenH = std::max(1, screenHeight);
    // The sweep runs here, before any view is drawn, when no draw is holding a pointer into the
    // tables.
    if (++g.frames % kSweepEvery == 0) g.Sweep();
    glBindFramebuffer(GL_FRAMEBUFFER, g.screenFbo);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before the clear.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.screenW, g.screenH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's view from shadows to read-back. Opaque things go first so that their depth is
// there to hide what is blended afterwards, and the effects run on the finished picture.
void GlRenderer::RenderView(const CameraView& v) {
    Impl& g = *impl_;
    TargetEntry* target = v.target ? g.TargetFor(*v.target) : nullptr;
    if (v.target && !target) return;
    if (v.pixelRect.width < 0.5f || v.pixelRect.height < 0.5f) return;
    // The shadow pass binds its own framebuffer and viewport, so it comes before those of the view
    // are set.
    g.RenderShadows(v);
    const GLuint destination = target ? target->fbo : g.screenFbo;
    const GLint x = static_cast<GLint>(std::lround(v.pixelRect.x)), y = static_cast<GLint>(std::lround(v.pixelRect.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(v.pixelRect.width)),
                  h = static_cast<GLsizei>(std::lround(v.pixelRect.height));
    if (w <= 0 || h <= 0) return;
    // A camera with effects draws its scene off screen, at the origin of its own picture.
    const bool post = GlPostProcess::Wanted(v) && g.post.Begin(v, w, h);
    // Begin has already bound the off-screen picture when it succeeded; if it failed, the view is
    // drawn straight to its destination without effects.
    if (!post) glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(post ? 0 : x, post ? 0 : y, w, h);
    glScissor(post ? 0 : x, post ? 0 : y, w, h);
    // glClear ignores the viewport, so the scissor is what keeps one camera's clear from wiping
    // the rest of a shared screen.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Matrix4x4 viewProj = v.projection * v.view;
    switch (v.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour needs no clearing here, as the sky is drawn over the whole view.
            glClear(GL_DEPTH_BUFFER_BIT);
            g.DrawSky(v, viewProj);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // The colours of earlier cameras stay, and this camera's scene is drawn over them whatever
        // its depth.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the game's meshes wind clockwise seen from outside
    for (const Terrain* t : v.terrains) g.DrawTerrain(*t, v, viewProj);
    g.DrawMeshes(v.opaque, v, viewProj);
    g.DrawDecals(v, viewProj);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A ribbon can turn either side to the camera, so lines are drawn without culling. They still
    // write depth; that stops just below.
    glDisable(GL_CULL_FACE);
    g.DrawLines(v, viewProj);
    glEnable(GL_CULL_FACE);
    // From here on things are tested against the scene's depth but do not write their own, so one
    // transparent surface does not cut out another behind it that is drawn later.
    glDepthMask(GL_FALSE);
    g.DrawMeshes(v.transparent, v, viewProj);
    glDisable(GL_CULL_FACE);
    g.DrawSprites(v, viewProj);
    g.DrawParticles(v, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Runs the effects on the off-screen picture and puts the result into the view's rectangle of
    // the real destination.
    if (post) g.post.End(v, destination, x, y, w, h);

    // Comes after the effects, so the pixels copied back to the render texture include them. Views
    // drawn to the screen are not read back here.
    if (v.readBack && target) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(target->width) * target->height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Texture pixels are stored top row first.
        v.target->pixels.resize(px.size());
        const std::size_t row = static_cast<std::size_t>(target->width) * 4;
        // GL delivers the bottom row first, so rows are copied in reverse: with four rows, row 0
        // comes from row 3.
        for (int r = 0; r < target->height; ++r)
            std::memcpy(v.target->pixels.data() + static_cast<std::size_t>(r) * row,
                        px.data() + static_cast<std::size_t>(target->height - 1 - r) * row, row);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.screenFbo);
    glViewport(0, 0, g.screenW, g.screenH);
}

// Sets the size at which the game draws when that differs from the display's. Equal sizes, or a
// width or height of zero or less, mean no canvas and drawing straight to the window.
void GlRenderer::SetCanvas(int width, int height, int displayWidth, int displayHeight) {
    Impl& g = *impl_;
    g.displayW = displayWidth;
    g.displayH = displayHeight;
    if (width <= 0 || height <= 0 || (width == displayWidth && height == displayHeight)) {
        g.ReleaseCanvas();
        return;
    }
    // The display size was stored above even so, because Present stretches the kept canvas to it.
    if (g.screenFbo && g.canvasW == width && g.canvasH == height) return;
    g.ReleaseCanvas();
    glGenFramebuffers(1, &g.screenFbo);
    glGenTextures(1, &g.canvasColor);
    glGenRenderbuffers(1, &g.canvasDepth);
    glBindTexture(GL_TEXTURE_2D, g.canvasColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, g.canvasDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.canvasColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.canvasDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Debug::LogWarning("The graphics driver cannot draw a " + std::to_string(width) + " x " + std::to_string(height) +
                          " picture to stretch over the display: drawing at the display's size");
        // Releasing sets screenFbo to 0, so the game goes on at the display's size.
        g.ReleaseCanvas();
        return;
    }
    g.canvasW = width;
    g.canvasH = height;
}

bool GlRenderer::hasCanvas() const { return impl_->screenFbo != 0; }

// Stretches the canvas over the window, for example 1280 x 720 to 1920 x 1080 with linear
// filtering. Without a canvas the picture is already in the window and there is nothing to do.
void GlRenderer::Present() {
    Impl& g = *impl_;
    if (!g.screenFbo) return;
    // The scissor would clip the copy as well.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, g.canvasW, g.canvasH, 0, 0, g.displayW, g.displayH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, g.screenFbo);
}

// Null gives 0 here, not the white texture TextureFor would return. The call may upload the
// texture and change the binding on the active unit.
unsigned GlRenderer::TextureName(const Texture* texture) { return texture ? impl_->TextureFor(texture) : 0; }

// Reads the screen's picture with the top row first. On failure the size has been set but rgba is
// untouched.
bool GlRenderer::ReadScreen(int& width, int& height, std::vector<unsigned char>& rgba) {
    width = impl_->screenW;
    height = impl_->screenH;
    std::vector<unsigned char> px(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->screenFbo);
    // The canvas has its picture in a colour attachment, the window in its back buffer, so a
    // window has to be read before its buffers are swapped.
    glReadBuffer(impl_->screenFbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(px.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::memcpy(rgba.data() + static_cast<std::size_t>(r) * row, px.data() + static_cast<std::size_t>(height - 1 - r) * row, row);
    // Blending leaves other alpha values in the framebuffer; the picture handed out is made
    // opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::CaptureScreen(const std::string& path, int superSize, std::string& error) {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    if (!ReadScreen(w, h, px)) {
        error = "the screen could not be read back";
        return false;
    }
    // At superSize 2 a 320 x 240 screen becomes 640 x 480: integer division sends columns 0 and 1
    // to source column 0, and 2 and 3 to column 1. Values of 1 or less keep the size.
    if (superSize > 1) {
        // Each pixel becomes a block: the picture is bigger, not sharper.
        const int W = w * superSize, H = h * superSize;
        std::vector<unsigned char> big(static_cast<std::size_t>(W) * H * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                std::memcpy(&big[(static_cast<std::size_t>(y) * W + x) * 4],
                            &px[(static_cast<std::size_t>(y / superSize) * w + x / superSize) * 4], 4);
        px.swap(big);
        w = W;
        h = H;
    }
    return PngWriter::Write(path, w, h, px.data(), error);
}

}  // namespace Engine
