// The yardstick for start-up: a bare Qt window with one Chinese label in the Kai face, stopped
// at its first painted frame.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "ProbeReport.h"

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
  ReportProcessCost();
  return 0;
}
