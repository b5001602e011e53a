// Starts the lesson as the program does, stops at the first frame painted with the board, and
// prints its CPU time and peak resident memory.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

#include "Application.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

namespace {

class FirstBoardFrame : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget != nullptr && widget->objectName() == QLatin1String("Form1") &&
        numira::Form1 != nullptr && numira::Form1->Tag == 1 && !done_) {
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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("cpu_seconds %.4f peak_rss_kib %ld\n", cpu, usage.ru_maxrss);
  return 0;
}
