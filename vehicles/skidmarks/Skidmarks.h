// The map's one skid-mark mesh: a fixed ring of mark sections that every wheel emitter feeds, rebuilt into
// black quads with the mark's opacity in the vertex alpha.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/Reflect.h"

#include <memory>
#include <vector>

namespace Engine {
class Mesh;
}

namespace Halvorn::Core {

class Skidmarks : public Engine::Component {
public:
    // One cross-section of a mark.
    struct markSection {
        Engine::Vector3 pos{0.0f};
        Engine::Vector3 normal{0.0f};
        Engine::Vector4 tangent{0.0f};
        Engine::Vector3 posl{0.0f}, posr{0.0f};
        float intensity = 0.0f;
        // Number of the preceding section of the same mark; -1 starts a mark.
        int lastIndex = 0;
    };

    // The mark mesh that started last; every emitter lays its marks here. Reads null once it is gone.
    static Engine::Ref<Skidmarks> Instance;

    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    float minDistance = 0.1f;
    int indexShift = 0;
    int numMarks = 0;
    std::vector<markSection> skidmarks;
    bool updated = false;
    std::shared_ptr<Engine::Mesh> mesh;
    // Per-vertex colours and tangents of the last rebuild; the mesh itself carries positions, normals,
    // texture coordinates and triangles.
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector4> tangents;

    HALVORN_REFLECT(Skidmarks, maxMarks, markWidth, groundOffset, minDistance, indexShift)

    // Adds a section continuing the mark whose last section is `previous` (-1: a new mark). Returns the new
    // section's number, or -1 when nothing was added.
    int AddSkidMark(const Engine::Vector3& position, const Engine::Vector3& normal, float intensity, int previous);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Rebuild();
};

}  // namespace Halvorn::Core
