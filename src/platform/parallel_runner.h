// A few threads kept ready for work that many threads do faster than one, such as fetching
// thousands of small scattered pieces of a file from the operating system's cache. Starting
// threads for each such job costs more than the job itself on some systems (tens of
// microseconds a thread), so they are started once, on first use, and then wait.
//
// The threads live until the process ends. A child process made by fork() has none of them;
// its first job starts its own.
#pragma once

#include <functional>

namespace q4 {

// Calls `job(true)` on up to `helpers` of the waiting threads and `job(false)` on the calling
// thread, and returns when every call has returned. A helper that the system gets to run only
// after the caller's own call returned is left out (the job is done by then). `job` divides the work among its callers
// itself (typically by taking chunks from a shared counter), so that fewer helpers than
// asked for — none at all when no thread could be started, or while another caller is using
// them — only make it slower. Answers how many helpers took part.
unsigned runInParallel(unsigned helpers, const std::function<void(bool helper)>& job);

// Starts up to `helpers` threads in the background (one that starts the others), without
// waiting, so that a job that follows soon finds them running: the system may take a while to
// run a new thread on a busy machine.
void prepareHelpers(unsigned helpers);

}  // namespace q4
