// Starts the lesson as the program does, stops at the first frame painted with the board, and
// prints its CPU time and peak resident memory.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "ProbeReport.h"

#include "Application.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

namespace {

class FirstBoardFrame : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr &&
        widget->objectName() == QLatin1String("Form1") && numira::Form1 != nullptr &&
        numira::Form1->Tag == 1 && !done_) {
      done_ = true;
      QTimer::singleShot(0, [] { numira::Form1->Close(); });
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  using namespace numira;
  {
    qt::QtPlatform platform(argc, argv);
    Application->Initialize();
    FirstBoardFrame probe;
    qApp->installEventFilter(&probe);
    Application->CreateForm(Form1);
    Application->Run();
  }
  ReportProcessCost();
  return 0;
}
