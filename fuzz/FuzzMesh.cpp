// Meshes: OBJ text from bundles and the data folder.
#include "engine/assets/Mesh.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto mesh = Engine::Mesh::FromObj(Fuzz::Bytes(data, size), error);
    if (!mesh) {
        if (error.empty()) Fuzz::Fail("a refused mesh gave no reason");
        return 0;
    }
    // Every index the renderer will read must name a vertex.
    for (std::uint32_t i : mesh->indices)
        if (i >= mesh->vertices.size()) Fuzz::Fail("a triangle names a vertex the mesh does not have");
    if (mesh->indices.size() % 3 != 0) Fuzz::Fail("the index list is not made of triangles");
    return 0;
}
