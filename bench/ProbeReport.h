#pragma once

#include <sys/resource.h>

#include <cstdio>

// What a start-up probe prints when it ends: its own CPU time and peak resident memory.
inline void ReportProcessCost() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("cpu_seconds %.4f peak_rss_kib %ld\n", cpu, usage.ru_maxrss);
}
