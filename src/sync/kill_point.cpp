/*
 * Counts calls against a limit read once from the environment; a missing, unreadable or
 * non-positive number never kills.
 */
#include "sync/kill_point.h"

#include <csignal>
#include <cstdlib>

namespace q4 {

void passSyncPoint() {
  static const long limit = [] {
    const char* n = std::getenv("Q4_ABGLEICH_ABBRUCH_NACH");
    return n ? std::atol(n) : 0L;
  }();
  static long passed = 0;
  if (limit > 0 && ++passed >= limit) std::raise(SIGKILL);
}

}  // namespace q4
