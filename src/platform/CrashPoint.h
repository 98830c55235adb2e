// Named points in work that must survive being killed anywhere (a send that must reach the
// router exactly once). A test names one in FV_CRASH_AT and the process kills itself there
// with SIGKILL, as the power cut or the `kill -9` would: no handler, no destructor, no flush.
#pragma once

namespace fv {

// Does nothing unless FV_CRASH_AT names this point.
void crashPoint(const char* name);

}  // namespace fv
