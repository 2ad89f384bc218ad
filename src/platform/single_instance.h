// The "already running" test of the windowed program: one claim per user. The first process
// that claims keeps it for as long as it lives; a claim held by a process that has ended, also
// one that crashed, must not block the next start. A later start may hand a message to the
// holder (the file it was asked to open); only the same user's processes reach the holder.
#pragma once

#include <cstdint>
#include <vector>

namespace q4 {

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // Takes the claim for this process. False when another running instance holds it.
  virtual bool claim() = 0;
  // After a refused claim: gives `message` to the holder; true when the holder took it.
  virtual bool handOver(const std::vector<std::uint8_t>& message) {
    (void)message;
    return false;
  }
};

}  // namespace q4
