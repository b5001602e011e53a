// Starts the lesson as the program does, stops at the first frame painted with the board, and
// prints its CPU time and peak resident memory.
#include <QApplication>

#include "Probe.h"

#include "Application.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

int main(int argc, char* argv[]) {
  using namespace numira;
  {
    qt::QtPlatform platform(argc, argv);
    Application->Initialize();
    // The first frame that counts is the first one painted with the board built.
    StopAtFirstFrame probe([](const QWidget&) { return Form1 != nullptr && Form1->Tag == 1; },
                           [] { Form1->Close(); });
    qApp->installEventFilter(&probe);
    Application->CreateForm(Form1);
    Application->Run();
  }
  ReportProcessCost();
  return 0;
}
