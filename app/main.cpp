/*
 * Brings up Qt, registers the accessibility describer, then runs the lesson.
 */
#include "LessonAccessibility.h"
#include "QtApplicationBackend.h"
#include "Startup.h"

using namespace numira;

int main(int argc, char* argv[]) {
  qt::QtPlatform platform(argc, argv);
  qt::SetAccessibleDescriber(DescribeLessonControl);
  return RunNumira();
}
