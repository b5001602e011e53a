#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <utility>

// What both start-up probes share: stopping at a first frame, and the report they print.

// Calls `stop` once, just after the first paint of a window for which `ready` holds.
class StopAtFirstFrame : public QObject {
 public:
  StopAtFirstFrame(std::function<bool(const QWidget&)> ready, std::function<void()> stop)
      : ready_(std::move(ready)), stop_(std::move(stop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!done_ && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow() &&
        ready_(*widget)) {
      done_ = true;
      QTimer::singleShot(0, stop_);
    }
    return false;
  }

 private:
  std::function<bool(const QWidget&)> ready_;
  std::function<void()> stop_;
  bool done_ = false;
};

// The probe's own CPU time and peak resident memory.
inline void ReportProcessCost() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("cpu_seconds %.4f peak_rss_kib %ld\n", cpu, usage.ru_maxrss);
}
