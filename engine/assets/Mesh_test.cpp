// Primitive shapes and the OBJ reader: sizes, bounds, facing of triangles and bad files.
#include "engine/assets/Mesh.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Every triangle must face the way its vertex normals point, with cross(b - a, c - a) out of the surface.
void ExpectWellFormed(const Mesh& m, const std::string& what) {
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    ASSERT_EQ(m.uvs.size(), m.vertices.size()) << what;
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
        Vector3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << what << " triangle " << t / 3;
    }
}

}  // namespace

TEST(Mesh, PrimitivesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    const std::vector<Case> cases = {
        {"box", Mesh::Box({2, 3, 4}), {2, 3, 4}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"capsule", Mesh::Capsule(0.5f, 3.0f), {1, 3, 1}},
        {"short capsule is a sphere", Mesh::Capsule(1.0f, 0.5f), {2, 2, 2}},
        {"plane", Mesh::Plane(10, 6), {10, 0, 6}},
    };
    for (const Case& c : cases) {
        ExpectWellFormed(*c.mesh, c.what);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.mesh->bounds.size()[k], c.size[k], 1e-4f) << c.what << " axis " << k;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.mesh->bounds.center[k], 0.0f, 1e-4f) << c.what;
        EXPECT_NE(c.mesh->primitive, PrimitiveShape::None) << c.what;
    }
}

TEST(Mesh, ObjIsMirroredIntoGameAxesAndKeepsFacing) {
    // A unit quad in the file's right-handed XY plane, facing +Z there; given with a uv and negative indices.
    const char* obj =
        "# quad\n"
        "o Quad\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "f 1/1 2/2 3/3 -1/-1\n";
    std::string error;
    auto m = Mesh::FromObj(obj, error);
    ASSERT_TRUE(m) << error;
    ExpectWellFormed(*m, "obj");
    EXPECT_EQ(m->indices.size(), 6u);
    EXPECT_EQ(m->vertices.size(), 4u);
    EXPECT_EQ(m->vertices[1], Vector3(-1, 0, 0));  // X mirrored
    EXPECT_NEAR(m->bounds.min().x, -1.0f, 1e-6f);
    // Facing +Z in the file is still facing +Z after the mirror, so the normals computed from faces say so.
    EXPECT_NEAR(m->normals[0].z, 1.0f, 1e-5f);
    EXPECT_EQ(m->uvs[2], Vector2(1, 1));
    EXPECT_EQ(m->primitive, PrimitiveShape::None);
}

TEST(Mesh, ObjErrorsNameTheLine) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
        {"v 0 0\n", "line 1"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/9 2 3\n", "line 4"},
        {"v 0 0 0\n", "no faces"},
        {"v nan 0 0\n", "line 1"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Mesh::FromObj(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}
