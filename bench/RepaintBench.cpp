// What one toggle and one hover move repaint, in pixels, and what they cost, on the offscreen
// platform with real input events.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include "Application.h"
#include "Board.h"
#include "FormPort.h"
#include "QtApplicationBackend.h"
#include "ufNumira.h"

namespace {

using namespace numira;

// Collects every painted region in window coordinates.
class PaintRecorder : public QObject {
 public:
  // The union of all repaints since it was last cleared, so a pixel painted twice counts once.
  QRegion painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = static_cast<QWidget*>(watched);
      const QRegion local = static_cast<QPaintEvent*>(event)->region();
      // A child at (170, 170) that paints its own (0, 0, 38, 38) is recorded at (170, 170, 38,
      // 38).
      painted += local.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
    }
    return false;
  }
};

// The rectangles of a QRegion do not overlap, so their areas simply add up.
long long Area(const QRegion& region) {
  long long area = 0;
  for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
  return area;
}

// The recorder is installed last, after the window has settled, so its opening paints are not
// counted.
struct ShownLesson {
  ShownLesson() : form(new TForm1(nullptr)), presenter(std::make_unique<qt::FormPort>(*form)) {
    presenter->Show();
    (void)QTest::qWaitForWindowActive(presenter->Window());
    Settle();
    qApp->installEventFilter(&recorder);
  }
  // The presenter was built on the form, so it must go before the form is deleted.
  ~ShownLesson() {
    qApp->removeEventFilter(&recorder);
    presenter.reset();
    delete form;
  }
  // Handling one event may post another, such as the paint after an update, hence several passes.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QPoint CellCentre(int n) const {
    const TBounds b = lesson::CellPlace(n);
    return {b.left + 19, b.top + 19};
  }
  // Declared before the presenter, because members initialise in this order and the presenter
  // needs the form.
  TForm1* form;
  std::unique_ptr<qt::FormPort> presenter;
  PaintRecorder recorder;
};

void ToggleOneCell(benchmark::State& state) {
  ShownLesson lesson;
  lesson.recorder.painted = {};
  long long area = 0;
  long long toggles = 0;
  for (auto _ : state) {
    lesson.recorder.painted = {};
    // Looked up in window coordinates, while the click below is in the cell's own.
    QWidget* cell = lesson.presenter->Window()->childAt(lesson.CellCentre(45));
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(19, 19));
    ShownLesson::Settle();
    area += Area(lesson.recorder.painted);
    ++toggles;
  }
  // Next appears with the first toggle; count from the second on, as a steady state.
  state.counters["repainted_px"] = static_cast<double>(area) / static_cast<double>(toggles);
  state.counters["cell_px"] = 38 * 38;
}
BENCHMARK(ToggleOneCell)->Unit(benchmark::kMicrosecond);

void HoverFromCellToCell(benchmark::State& state) {
  ShownLesson lesson;
  QWidget* window = lesson.presenter->Window();
  // Parks the pointer on 44 first, so that the first timed move already goes from cell to cell.
  QTest::mouseMove(window, lesson.CellCentre(44));
  ShownLesson::Settle();
  long long area = 0;
  long long moves = 0;
  int target = 45;
  for (auto _ : state) {
    lesson.recorder.painted = {};
    QTest::mouseMove(window, lesson.CellCentre(target));
    ShownLesson::Settle();
    area += Area(lesson.recorder.painted);
    ++moves;
    target = target == 45 ? 44 : 45;
  }
  state.counters["repainted_px"] = static_cast<double>(area) / static_cast<double>(moves);
  // A ring two pixels wide round a cell covers 1764 - 1444 = 320 pixels; the one left and the one
  // entered make 640.
  state.counters["two_rings_px"] = 2 * (42 * 42 - 38 * 38);
}
BENCHMARK(HoverFromCellToCell)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the platform is constructed; a value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  qt::QtPlatform platform(argc, argv);
  Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
