// The renderer-side work that lower layers ask for through their registration points (lighting and batching of
// loaded maps, terrain seams, the minimap bake), installed once at start-up for the kind of run it is.
#pragma once

namespace Halvorn {

// windowed: the desktop window and its renderer are up. Headless runs get the forms that need no renderer;
// what only a renderer can do says so in the log. Safe to call again (a later call replaces the hooks).
void InstallEngineHooks(bool windowed);

}  // namespace Halvorn
