#include "Application.h"
#include "LessonAccessibility.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

using namespace numira;

int main(int argc, char* argv[]) {
  qt::QtPlatform platform(argc, argv);
  qt::SetAccessibleDescriber(DescribeLessonControl);
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
