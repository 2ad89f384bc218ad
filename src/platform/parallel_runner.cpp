#include "platform/parallel_runner.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace q4 {

namespace {

constexpr unsigned kMaxHelpers = 15;
// How long the caller looks for its helpers to finish before it sleeps until they have.
constexpr auto kBusyWait = std::chrono::microseconds(500);

class Pool {
 public:
  unsigned run(unsigned helpers, const std::function<void(bool)>& job) {
    // One job at a time; a second caller meanwhile does its work alone.
    std::unique_lock<std::mutex> user(use_, std::try_to_lock);
    if (!user.owns_lock()) {
      job(false);
      return 0;
    }
    std::unique_lock<std::mutex> lock(m_);
    helpers = std::min(helpers, kMaxHelpers);
    while (threads_ < helpers) {
      try {
        std::thread(&Pool::work, this, threads_).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;  // as many as there are
      }
    }
    job_ = &job;
    wanted_ = std::min(helpers, threads_);
    open_ = true;
    joined_ = 0;
    ++generation_;
    lock.unlock();
    wake_.notify_all();
    std::exception_ptr failure;
    try {
      job(false);
    } catch (...) {
      failure = std::current_exception();  // the helpers still use the job: wait for them first
    }
    // The job is done once the caller's share is: a helper that the system runs only now has
    // nothing left to do, and is not waited for.
    lock.lock();
    open_ = false;
    lock.unlock();
    // The helpers at work end their last pieces about now: this thread looks for that a short
    // while before it sleeps, as a busy system would wake it only late (and would run others
    // first if it yielded).
    const auto until = std::chrono::steady_clock::now() + kBusyWait;
    while (running_.load(std::memory_order_acquire) != 0 && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    lock.lock();
    done_.wait(lock, [&] { return running_ == 0; });
    job_ = nullptr;
    if (failure) std::rethrow_exception(failure);
    return joined_;
  }

  void prepare(unsigned helpers) {
    std::lock_guard<std::mutex> lock(m_);
    helpers = std::min(helpers, kMaxHelpers);
    if (threads_ >= helpers || preparing_) return;
    preparing_ = true;
    try {
      std::thread([this, helpers] {
        std::unique_lock<std::mutex> lock(m_);
        const unsigned index = threads_++;  // this one waits as well, the first of them
        while (threads_ < helpers) {
          try {
            std::thread(&Pool::work, this, threads_).detach();
            ++threads_;
          } catch (const std::system_error&) {
            break;
          }
        }
        preparing_ = false;
        lock.unlock();
        work(index);
      }).detach();
    } catch (const std::system_error&) {
      preparing_ = false;
    }
  }

 private:
  // A thread started while a job is being handed out takes part in it: it has seen no
  // generation yet.
  void work(unsigned index) {
    std::unique_lock<std::mutex> lock(m_);
    std::uint64_t seen = 0;
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (!open_ || index >= wanted_) continue;
      const std::function<void(bool)>* job = job_;
      ++running_;
      ++joined_;
      lock.unlock();
      try {
        (*job)(true);
      } catch (...) {
        // A helper's failure must not end the process; the job reports through its own results.
      }
      lock.lock();
      if (--running_ == 0) done_.notify_one();
    }
  }

  std::mutex use_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  const std::function<void(bool)>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  bool open_ = false, preparing_ = false;
  unsigned threads_ = 0, wanted_ = 0, joined_ = 0;
  std::atomic<unsigned> running_{0};  // changed under m_, looked at without it as well
};

// Never destroyed: waiting threads may still refer to it while the process ends. A forked
// child leaves its parent's pool (whose threads it does not have) behind and makes its own.
Pool* thePool = nullptr;

Pool& pool() {
  static std::mutex making;
  std::lock_guard<std::mutex> guard(making);
  static const bool registered = pthread_atfork(nullptr, nullptr, [] { thePool = nullptr; }) == 0;
  (void)registered;
  if (!thePool) thePool = new Pool;
  return *thePool;
}

}  // namespace

void prepareHelpers(unsigned helpers) {
  if (helpers > 0) pool().prepare(helpers);
}

unsigned runInParallel(unsigned helpers, const std::function<void(bool helper)>& job) {
  if (helpers == 0) {
    job(false);
    return 0;
  }
  return pool().run(helpers, job);
}

}  // namespace q4
