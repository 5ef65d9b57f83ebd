// Registers the engine's own component types (widgets, audio, physics) under their names for content.
#pragma once

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
