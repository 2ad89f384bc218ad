// The "already running" test of the windowed program: one claim per user. The first process
// that claims keeps it for as long as it lives; a claim held by a process that has ended, also
// one that crashed, must not block the next start.
#pragma once

namespace q4 {

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // Takes the claim for this process. False when another running instance holds it.
  virtual bool claim() = 0;
};

}  // namespace q4
