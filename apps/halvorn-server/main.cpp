// The dedicated server's entry point: the game linked without the desktop library, started as a server.
#include "apps/halvorn-server/ServerFrontEnd.h"

int main(int argc, char** argv) { return Halvorn::ServerFrontEnd::Main(argc, argv); }
