// Marks for the thread sanitizer around a parallel loop of oneTBB.
//
// TBB hands its tasks to its worker threads, and takes them back, inside its library, which a
// build with -fsanitize=thread does not instrument: the sanitizer would not know that everything
// the caller did before the loop happens before each task, nor that each task happens before what
// the caller does after the loop, and would report the caller's and the tasks' accesses as races.
// The loops tell it themselves, and nothing more than the library guarantees:
//
//   ForkJoinMarks marks;                 // before the loop: the caller's work so far is published
//   tbb::parallel_for(range, [&](auto& r) {
//     const ForkJoinMarks::Task task(marks);   // the task sees it, and publishes its own at its end
//     ...
//   });
//   marks.Joined();                      // the caller sees every task's work
//
// Races between two tasks stay visible. In a build without the thread sanitizer the marks are
// empty and cost nothing.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define KAVRIN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KAVRIN_THREAD_SANITIZER 1
#endif
#endif

#ifdef KAVRIN_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace kavrin {

#ifdef KAVRIN_THREAD_SANITIZER
class ForkJoinMarks {
 public:
  ForkJoinMarks() { __tsan_release(&fork_); }
  void Joined() { __tsan_acquire(&join_); }
  class Task {
   public:
    explicit Task(ForkJoinMarks& m) : m_(m) { __tsan_acquire(&m_.fork_); }
    ~Task() { __tsan_release(&m_.join_); }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

   private:
    ForkJoinMarks& m_;
  };

 private:
  char fork_ = 0, join_ = 0;
};
#else
class ForkJoinMarks {
 public:
  void Joined() {}
  class Task {
   public:
    explicit Task(ForkJoinMarks&) {}
  };
};
#endif

}  // namespace kavrin
