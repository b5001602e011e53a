/*
 * Registers the lesson's accessibility describer before the application initialises, creates Form1
 * and runs.
 */
#include "Startup.h"

#include "Application.h"
#include "LessonAccessibility.h"
#include "ufNumira.h"

namespace numira {

int RunNumira() {
  SetAccessibleDescriber(DescribeLessonControl);
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}

}  // namespace numira
