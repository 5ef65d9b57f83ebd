// The dedicated server's renderer: nobody looks at a server's pictures, so the frame builds no draw lists and a
// camera's view is dropped as it comes, where the headless recorder would copy it for tests to read. A camera rendered into a texture the game
// reads back still gets its flat clear-colour picture, as in every headless run; screenshots come out black.
#pragma once

#include "engine/render/NullRenderer.h"

namespace Halvorn {

class ServerRenderer : public Engine::NullRenderer {
public:
    const char* name() const override { return "server"; }
    void RenderView(const Engine::CameraView& view) override;
    bool wantsDrawLists() const override { return false; }
};

}  // namespace Halvorn
