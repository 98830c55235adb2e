#include "platform/CrashPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace fv {

void crashPoint(const char* name) {
    static const char* const kWanted = std::getenv("FV_CRASH_AT");
    if (kWanted && std::strcmp(kWanted, name) == 0)
        std::raise(SIGKILL);
}

}  // namespace fv
