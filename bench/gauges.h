// Reads time, memory and traffic from the system. Times are in seconds.
#pragma once

#include <vector>

namespace craterwind::bench {

// The monotonic clock, which all processes share.
double WallSeconds();
void SleepUntil(double wallSeconds);
// The processor time of the calling thread, which does not count waiting for a busy machine.
double ThreadSeconds();

template <class Work>
double ThreadSecondsOf(Work work) {
  const double start = ThreadSeconds();
  work();
  return ThreadSeconds() - start;
}

double Median(std::vector<double> values);

// Another process, from now on.
class ProcessGauge {
 public:
  explicit ProcessGauge(int process);

  double PercentOfACore() const;
  // The most that has been resident since it started, shared libraries included.
  double PeakMiB() const;

 private:
  int process;
  double wallStart;
  double usedAtStart;
};

// The payload that each of this process's connections to that port has received.
std::vector<double> BytesReceivedFrom(int port);

}  // namespace craterwind::bench
