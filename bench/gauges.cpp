/*
 * Takes its readings from Linux: clocks through clock_gettime, peak memory from /proc, and traffic
 * from the kernel's record of each TCP connection. A ProcessGauge notes wall and processor time
 * when it is made and later reports against those two readings. Readings of a process that is gone
 * end in Fail rather than in a number.
 */
#include "bench/gauges.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <linux/tcp.h>
#include <netinet/in.h>

#include "engine/core/error.h"

namespace craterwind::bench {
namespace {

// A process can end between the lookup of its clock and this call, so the reading is checked as
// well as the lookup.
double Read(clockid_t clock) {
  timespec time{};
  if (clock_gettime(clock, &time) != 0) Fail("the process has ended");
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// The clock counts the processor time of all the process's threads together.
double ProcessSeconds(int process) {
  clockid_t clock{};
  if (clock_getcpuclockid(process, &clock) != 0) Fail("the process has ended");
  return Read(clock);
}

// Returns 0 for a descriptor that is no socket, has no peer, or has a peer that is not IPv4. The
// port arrives in network byte order.
int PeerPort(int socket) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const bool connected = getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
  return connected && peer.sin_family == AF_INET ? ntohs(peer.sin_port) : 0;
}

}  // namespace

double WallSeconds() { return Read(CLOCK_MONOTONIC); }

// Takes a point on the WallSeconds clock, not a length. Returns at once if that point has passed.
void SleepUntil(double wallSeconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(wallSeconds - WallSeconds()));
}

double ThreadSeconds() { return Read(CLOCK_THREAD_CPUTIME_ID); }

// Sorts its own copy. An even count gives the upper of the two middle values, so 1, 2, 3, 4 gives
// 3; an empty list throws from at().
double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.at(values.size() / 2);
}

ProcessGauge::ProcessGauge(int process)
    : process(process), wallStart(WallSeconds()), usedAtStart(ProcessSeconds(process)) {}

// The average since the gauge was made, not since the last call: 0.5 s of processor time in 2 s is
// 25. Several busy threads can bring it above 100.
double ProcessGauge::PercentOfACore() const {
  return 100 * (ProcessSeconds(process) - usedAtStart) / (WallSeconds() - wallStart);
}

// Looks for the word VmHWM: and takes the number after it, which is in KiB: 20480 gives 20. The
// peak covers the process's whole life, not just the time since the gauge was made.
double ProcessGauge::PeakMiB() const {
  std::ifstream status(fmt::format("/proc/{}/status", process));
  for (std::string word; status >> word;) {
    if (double kiB = 0; word == "VmHWM:" && status >> kiB) return kiB / 1024;
  }
  Fail("the process has ended");
}

// Tries every open descriptor of this process, in no set order; those that are not connections to
// the port drop out. The counts run from the opening of each connection, so a rate needs the
// difference of two readings.
std::vector<double> BytesReceivedFrom(int port) {
  std::vector<double> bytes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int socket = std::stoi(entry.path().filename());
    tcp_info info{};
    socklen_t size = sizeof info;
    if (PeerPort(socket) == port && getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0) {
      bytes.push_back(static_cast<double>(info.tcpi_bytes_received));
    }
  }
  return bytes;
}

}  // namespace craterwind::bench
