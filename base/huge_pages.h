// Whether large picture blocks (base/bitmap.h, PictureMemoryLargeBytes and more) ask the kernel for
// transparent huge pages with MADV_HUGEPAGE.
//
// A huge page faults a 2 MiB block in at once instead of 512 faults of 4 KiB. On a machine whose
// host backs guest memory page by page that is most of a fresh picture's cost (bench_huge_pages:
// a 150 % resize of 24 MP at one thread, 0.1 s with the hint, 2-4 s without). But with the usual
// setting of /sys/kernel/mm/transparent_hugepage/defrag ("madvise", also "always" and
// "defer+madvise") a fault in a marked block compacts memory synchronously when no free 2 MiB
// block is at hand, which after other programs have churned memory can stall a run for a second.
//
//   HugePageHint::None           no block is marked.
//   HugePageHint::WhenDeferred   blocks are marked only when the defrag setting is "defer" or
//                                "never", where a fault takes a huge page when one is free and
//                                otherwise falls back to small pages without compacting.
//   HugePageHint::WhenFree       as WhenDeferred, and also when the kernel's free blocks of 2 MiB
//                                and more (/proc/buddyinfo, read at each large allocation in
//                                about 15 µs) hold the whole block, so its faults need no
//                                compaction. (The default.)
//   HugePageHint::Always         every large block is marked.
//
// SetHugePageHint changes the policy for blocks allocated from then on (bench/bench_huge_pages
// measures the forms side by side); the hint never changes pixels. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kavrin {

enum class HugePageHint : uint8_t { None, WhenDeferred, WhenFree, Always };
inline constexpr HugePageHint DefaultHugePageHint = HugePageHint::WhenFree;

void SetHugePageHint(HugePageHint hint);
HugePageHint CurrentHugePageHint();

// Whether a block of `bytes` allocated now is marked: the policy, resolved against the kernel's
// defrag setting (read once) and its free blocks.
bool HugePageHintApplies(size_t bytes);

// The word in brackets of a sysfs choice line ("always defer [madvise] never" gives "madvise"); empty
// when there is none.
std::string SelectedSysfsChoice(const std::string& line);
// Whether a defrag choice lets a huge-page fault fall back to small pages without compacting.
bool DefragDefersCompaction(const std::string& choice);
// The bytes in free blocks of 2 MiB and more (order 9 and up of 4 KiB pages) in the text of
// /proc/buddyinfo, over the zones user memory comes from (all but DMA).
size_t FreeHugeBlockBytes(const std::string& buddyinfo);

}  // namespace kavrin
