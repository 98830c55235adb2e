// How long the calling thread has waited, runnable, for a CPU since it started (the kernel's
// /proc/thread-self/schedstat; 0 where it is not kept). A gap in a thread's own timing less
// the growth of this is what the thread itself spent, whatever else the machine runs.
#pragma once

#include <QtGlobal>

namespace fv {

qint64 threadRunQueueWaitMs();

}  // namespace fv
