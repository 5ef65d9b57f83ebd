// Primitive shape generation and the OBJ reader.
#include "engine/assets/Mesh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

namespace Engine {

namespace {

// Builds triangle meshes, either from a few dimensions (box, sphere, capsule, cylinder, plane) or
// from OBJ text. Both routes add vertices through AddVertex, which keeps positions, normals and
// uvs in step, and both compute the bounds last. The shapes pass their triangles through
// AddTriangle, which turns each one to agree with its vertex normals, so the shape code need not
// care about winding. The OBJ reader writes its indices directly, because it mirrors the file's X
// axis and may have no normals until the end.
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole (even, so a capsule splits at the equator)

// Appends to the three arrays together, so one index is good for position, normal and uv, and
// returns that index for use in triangles.
std::uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle facing the way its vertex normals point; slivers at the poles are dropped.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product is at right angles to the triangle and its length is twice the area, so it
    // serves both tests below.
    Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // Compares the squared length, so the limit is a cross product of about 1e-6 long, or an area
    // of about 5e-7.
    if (glm::dot(face, face) < 1e-12f) return;
    // A negative dot product means the corners run the wrong way round for their normals; swapping
    // two of them flips the triangle. The normals must therefore be set before the triangle is
    // added.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners go round the edge in either direction; the quad is cut along a to c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// Latitude rings of a sphere of the given radius; ringOffsetY moves each ring (a capsule lifts its upper half
// and lowers its lower half, repeating the equator so the band between them forms the straight side).
void AddRings(Mesh& m, float radius, const std::vector<std::pair<float, float>>& rings) {
    // Indices below are counted from here, so rings can be added to a mesh that already has
    // vertices.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // The angle is measured from the +Y pole: 0 is the top, PI / 2 the equator and PI the
        // bottom.
        float theta = rings[i].first, offsetY = rings[i].second;
        // Runs one past the last segment: column 24 repeats the position of column 0 but has u = 1
        // instead of 0, so a texture closes at the seam without running backwards.
        for (int j = 0; j <= kSegments; ++j) {
            float phi = 2.0f * Math::PI * static_cast<float>(j) / kSegments;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // v falls from 1 at the top pole to 0 at the bottom.
            Vector2 uv(static_cast<float>(j) / kSegments, 1.0f - theta / Math::PI);
            AddVertex(m, n * radius + Vector3(0, offsetY, 0), n, uv);
        }
    }
    // 25 vertices per ring, counting the repeated seam column.
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSegments); ++j) {
            // a and b lie on the upper ring, d and c below them. At a pole two of the four
            // coincide, so one of the quad's triangles has no area and AddTriangle drops it.
            std::uint32_t a = first + i * row + j, b = a + 1, c = a + row + 1, d = a + row;
            AddQuad(m, a, b, c, d);
        }
}

// A flat cap around the Y axis. It has its own vertices with one shared normal, so the light
// breaks sharply at the rim and does not blend into the side.
void AddDisc(Mesh& m, float radius, float y, const Vector3& normal) {
    std::uint32_t centre = AddVertex(m, Vector3(0, y, 0), normal, Vector2(0.5f, 0.5f));
    std::uint32_t ring = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float phi = 2.0f * Math::PI * static_cast<float>(j) / kSegments;
        float c = std::cos(phi), s = std::sin(phi);
        AddVertex(m, Vector3(c * radius, y, s * radius), normal, Vector2(0.5f + c * 0.5f, 0.5f + s * 0.5f));
    }
    // The same fan serves top and bottom caps, since AddTriangle turns it to face the given
    // normal.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSegments); ++j) AddTriangle(m, centre, ring + j, ring + j + 1);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    // An empty mesh has no first vertex to start from, so it gets default bounds.
    if (vertices.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starts from a real vertex and not from zero, so a mesh that lies away from the origin does
    // not get bounds stretched to reach it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    // Extents are half sizes: a mesh from y = -1 to y = 3 gets centre 1 and extent 2.
    bounds.extents = (hi - lo) * 0.5f;
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& s) {
    auto m = std::make_shared<Mesh>();
    m->primitive = PrimitiveShape::Box;
    m->size = s;
    const Vector3 h = s * 0.5f;
    // Each face: its normal and two edge directions u, v with cross(u, v) == normal.
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    const Vector3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
    for (const auto& f : faces) {
        const Vector3 &n = f[0], &u = f[1], &v = f[2];
        std::uint32_t idx[4];
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            // Picks a corner of a cube reaching from -1 to 1 and scales it per axis. For size (2,
            // 4, 6), h is (1, 2, 3), and the first corner of the X face, (1, -1, -1), becomes (1,
            // -2, -3).
            Vector3 p = (n + u * corner[k][0] + v * corner[k][1]) * h;
            // Corners are not shared between faces, which gives 24 vertices, so each face keeps
            // its flat normal and a full 0 to 1 uv range.
            idx[k] = AddVertex(*m, p, n, Vector2((corner[k][0] + 1) * 0.5f, (corner[k][1] + 1) * 0.5f));
        }
        AddQuad(*m, idx[0], idx[1], idx[2], idx[3]);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius) {
    auto m = std::make_shared<Mesh>();
    m->primitive = PrimitiveShape::Sphere;
    m->radius = radius;
    std::vector<std::pair<float, float>> rings;
    // 17 rings from pole to pole, none of them shifted.
    for (int i = 0; i <= kRings; ++i) rings.push_back({Math::PI * static_cast<float>(i) / kRings, 0.0f});
    AddRings(*m, radius, rings);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height) {
    auto m = std::make_shared<Mesh>();
    m->primitive = PrimitiveShape::Capsule;
    m->radius = radius;
    // The height includes both round ends, so it cannot be less than the diameter; the raised
    // value is the one stored. Radius 0.5 with height 0.6 gives height 1, a plain sphere.
    m->height = std::max(height, 2.0f * radius);
    // Distance from the middle to the centre of each round end. Radius 0.5 and height 2 give 0.5,
    // so the top pole lies at 0.5 + 0.5 = 1, half the height.
    const float lift = m->height * 0.5f - radius;
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= kRings / 2; ++i) rings.push_back({Math::PI * static_cast<float>(i) / kRings, lift});
    // Starts at the equator again, now lowered. The two equator rings bound the straight side;
    // with a lift of 0 they coincide and the band between them is dropped as having no area.
    for (int i = kRings / 2; i <= kRings; ++i) rings.push_back({Math::PI * static_cast<float>(i) / kRings, -lift});
    AddRings(*m, radius, rings);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height) {
    auto m = std::make_shared<Mesh>();
    m->primitive = PrimitiveShape::Cylinder;
    m->radius = radius;
    m->height = height;
    const float h = height * 0.5f;
    std::uint32_t side = static_cast<std::uint32_t>(m->vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float phi = 2.0f * Math::PI * static_cast<float>(j) / kSegments;
        Vector3 n(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(j) / kSegments;
        // Vertices go in as top and bottom pairs, so column j has its top at side + 2j and its
        // bottom one after it; the quads below count on this.
        AddVertex(*m, n * radius + Vector3(0, h, 0), n, Vector2(u, 1));
        AddVertex(*m, n * radius - Vector3(0, h, 0), n, Vector2(u, 0));
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSegments); ++j) {
        std::uint32_t top = side + 2 * j;
        // Goes along the top to the next column, down, and back along the bottom.
        AddQuad(*m, top, top + 2, top + 3, top + 1);
    }
    // The caps add their own rim vertices, because the side's normals point outwards and not up or
    // down.
    AddDisc(*m, radius, h, Vector3(0, 1, 0));
    AddDisc(*m, radius, -h, Vector3(0, -1, 0));
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Plane(float sizeX, float sizeZ) {
    auto m = std::make_shared<Mesh>();
    m->primitive = PrimitiveShape::Plane;
    // A plane has no thickness, so the stored size is 0 in Y.
    m->size = Vector3(sizeX, 0, sizeZ);
    const float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    const Vector3 up(0, 1, 0);
    std::uint32_t a = AddVertex(*m, {-x, 0, -z}, up, {0, 0});
    std::uint32_t b = AddVertex(*m, {x, 0, -z}, up, {1, 0});
    std::uint32_t c = AddVertex(*m, {x, 0, z}, up, {1, 1});
    std::uint32_t d = AddVertex(*m, {-x, 0, z}, up, {0, 1});
    // One quad facing up; there are no triangles for the underside.
    AddQuad(*m, a, b, c, d);
    return Finish(m);
}

namespace {

// Splits a line into blank-separated words without copying.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be a number: '1.5x' stops early and is refused, and so are infinities
    // and NaN, which from_chars would accept.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// An OBJ index (1-based, or negative counting back from the latest) turned into a 0-based one; -1 when bad.
long ResolveIndex(std::string_view s, std::size_t count) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Zero is refused because OBJ counts from 1.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v == 0) return -1;
    // With 4 entries read so far, '1' gives 0, '4' and '-1' both give 3, and '-4' gives 0; '5' and
    // '-5' fall outside and give -1.
    long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
    return (idx >= 0 && idx < static_cast<long>(count)) ? idx : -1;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string& error) {
    std::vector<Vector3> positions, fileNormals;
    std::vector<Vector2> fileUvs;
    auto m = std::make_shared<Mesh>();
    // Runs parallel to the mesh's vertices: true where the file gave no normal and one must be
    // worked out at the end.
    std::vector<bool> needsNormal;
    std::map<std::tuple<long, long, long>, std::uint32_t> corners;  // (v, vt, vn) -> vertex

    std::size_t lineNo = 0, pos = 0;
    // Uses <= so that the last line is read when it has no line break. After it pos is size + 1,
    // which ends the loop; empty text counts as one empty line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Moved on before the line is looked at, so the continue for blank lines cannot repeat the
        // same line.
        pos = end + 1;
        ++lineNo;
        // Any bad line refuses the whole mesh: the caller gets null and the line number, counted
        // from 1.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return nullptr;
        };
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = Words(line);
        if (w.empty()) continue;
        if (w[0] == "v" || w[0] == "vn") {
            Vector3 v;
            // Needs at least three numbers; further words on the line are ignored.
            if (w.size() < 4 || !ParseFloat(w[1], v.x) || !ParseFloat(w[2], v.y) || !ParseFloat(w[3], v.z))
                return fail("'" + std::string(w[0]) + "' needs three numbers");
            // Normals are mirrored along with positions, so the two still agree.
            v.x = -v.x;  // right-handed file, left-handed game
            (w[0] == "v" ? positions : fileNormals).push_back(v);
        } else if (w[0] == "vt") {
            // A missing second coordinate stays 0.
            Vector2 t(0.0f);
            if (w.size() < 2 || !ParseFloat(w[1], t.x) || (w.size() > 2 && !ParseFloat(w[2], t.y)))
                return fail("'vt' needs one or two numbers");
            fileUvs.push_back(t);
        } else if (w[0] == "f") {
            if (w.size() < 4) return fail("a face needs at least three corners");
            // Holds the mesh vertex of each corner in file order. A face with corners 0 1 2 3
            // becomes the triangles 0 2 1 and 0 3 2.
            std::vector<std::uint32_t> face;
            for (std::size_t k = 1; k < w.size(); ++k) {
                std::string_view c = w[k];
                // Splits the forms v, v/vt, v//vn and v/vt/vn. In '5//7' the slashes are at 1 and
                // 2, so the uv part is empty and the normal part is '7'.
                std::size_t s1 = c.find('/');
                std::size_t s2 = s1 == std::string_view::npos ? std::string_view::npos : c.find('/', s1 + 1);
                std::string_view sv = c.substr(0, s1);
                // Without a second slash the length comes out huge, and substr cuts it at the end
                // of the word.
                std::string_view st = s1 == std::string_view::npos ? std::string_view() : c.substr(s1 + 1, s2 - s1 - 1);
                std::string_view sn = s2 == std::string_view::npos ? std::string_view() : c.substr(s2 + 1);
                // Indices resolve against what has been read so far, so a face cannot refer to a
                // vertex further down the file.
                long vi = ResolveIndex(sv, positions.size());
                // -1 stands for both 'not given' and 'bad'; the check below tells them apart by
                // whether the text was empty.
                long ti = st.empty() ? -1 : ResolveIndex(st, fileUvs.size());
                long ni = sn.empty() ? -1 : ResolveIndex(sn, fileNormals.size());
                if (vi < 0 || (!st.empty() && ti < 0) || (!sn.empty() && ni < 0))
                    return fail("face corner '" + std::string(c) + "' refers to a missing vertex, uv or normal");
                // The key uses resolved indices, so '4' and '-1' for the same entry share a
                // vertex. A position used with another uv or normal gets a new vertex, which keeps
                // seams and hard edges.
                auto key = std::make_tuple(vi, ti, ni);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    Vector3 n = ni >= 0 ? fileNormals[ni] : Vector3(0.0f);
                    Vector2 uv = ti >= 0 ? fileUvs[ti] : Vector2(0.0f);
                    it = corners.emplace(key, AddVertex(*m, positions[vi], n, uv)).first;
                    // Pushed only when a vertex is added, so both lists stay the same length.
                    needsNormal.push_back(ni < 0);
                }
                face.push_back(it->second);
            }
            // Fan split; the mirrored X turns the file's counter-clockwise order clockwise, so reverse it back.
            for (std::size_t k = 1; k + 1 < face.size(); ++k)
                m->indices.insert(m->indices.end(), {face[0], face[k + 1], face[k]});
        }
        // Other lines (o, g, s, usemtl, mtllib, ...) carry nothing a mesh keeps.
    }
    // Points without a face make no mesh, so this is an error and not an empty result.
    if (m->indices.empty()) {
        error = "no faces";
        return nullptr;
    }
    // Smooth normals for corners the file gave none, weighted by face area.
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
        std::uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
        // Left unnormalised on purpose: its length grows with the triangle's area, which gives
        // larger faces more weight in the sum.
        Vector3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
        for (std::uint32_t i : {a, b, c})
            if (needsNormal[i]) m->normals[i] += face;
    }
    // Runs after the loop over all triangles, because a vertex may collect from several; normals
    // taken from the file are left as they were.
    for (std::size_t i = 0; i < m->normals.size(); ++i)
        if (needsNormal[i]) m->normals[i] = Math::Normalized(m->normals[i]);
    m->RecalculateBounds();
    return m;
}

}  // namespace Engine
