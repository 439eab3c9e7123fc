// The run of the two table-driven correction windows (tone curve and levels): every pixel's
// channels go through the window's three lookup tables, over the whole picture or, when the window
// considers the mask and the document has one, only where the mask selects.
#pragma once

#include <functional>
#include <utility>

#include "base/bitmap.h"
#include "base/progress.h"
#include "correction/correction.h"

namespace kavrin {

// The same type as the correction form's StepsRun.
using ChannelTablesStep =
    std::function<void(const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink)>;

inline ChannelTablesStep ChannelTablesRun(ChannelTables tables, bool considerMask, bool hasMask) {
  const CorrectionRun run{0, considerMask, hasMask, nullptr};
  return [tables = std::move(tables), run](const Bitmap& image, const Bitmap& mask, Bitmap& out,
                                           ProgressSink* sink) {
    RunChannelTables(tables, run, image, mask, out, sink);
  };
}

}  // namespace kavrin
