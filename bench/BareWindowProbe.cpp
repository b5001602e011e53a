// The yardstick for start-up: a bare Qt window with one Chinese label in the Kai face, stopped
// at its first painted frame.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

namespace {

class FirstFrame : public QObject {
 public:
  explicit FirstFrame(QWidget& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, [this] { window_.close(); });
    }
    return false;
  }

 private:
  QWidget& window_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(640, 436);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("步驟一"));
    QFont kai(QStringLiteral("AR PL UKai TW"));
    kai.setPixelSize(21);
    label->setFont(kai);
    layout->addWidget(label);
    FirstFrame probe(window);
    window.installEventFilter(&probe);
    window.show();
    QApplication::exec();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("cpu_seconds %.4f peak_rss_kib %ld\n", cpu, usage.ru_maxrss);
  return 0;
}
