// The game's entry point: the shared start-up and frame loop with the desktop window.
#include "apps/game/GameApp.h"

int main(int argc, char** argv) { return Halvorn::GameApp::Main(argc, argv); }
