// The game's entry point: reads the command line, sets up the paths, opens the first scene and runs frames.
#include "apps/halvorn/GameApp.h"

int main(int argc, char** argv) { return Halvorn::GameApp::Main(argc, argv); }
