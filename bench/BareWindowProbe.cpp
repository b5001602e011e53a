// The yardstick for start-up: a bare Qt window with one Chinese label in the Kai face, stopped
// at its first painted frame.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Probe.h"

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
    StopAtFirstFrame probe([](const QWidget&) { return true; }, [&window] { window.close(); });
    window.installEventFilter(&probe);
    window.show();
    QApplication::exec();
  }
  ReportProcessCost();
  return 0;
}
