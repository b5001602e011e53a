#include "Startup.h"

#include "Application.h"
#include "ufNumira.h"

namespace numira {

int RunNumira() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}

}  // namespace numira
