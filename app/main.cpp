#include "Application.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

using namespace numira;

int main(int argc, char* argv[]) {
  qt::QtPlatform platform(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
