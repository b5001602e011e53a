/*
 * Brings up the Qt platform, then runs the lesson on it.
 */
#include "QtApplicationBackend.h"
#include "Startup.h"

using namespace numira;

int main(int argc, char* argv[]) {
  qt::QtPlatform platform(argc, argv);
  return RunNumira();
}
