// What the tray shows about the tasks: the summed download and upload speed and the number of
// active tasks, for its tooltip.
#pragma once

#include <QString>

#include "app/tasklist/TaskRowSource.h"

namespace fv {

class TransferDigest {
  public:
    struct Totals {
        double down = 0;
        double up = 0;
    };
    // The summed download and upload speed of all rows, in KB/s (1024 bytes); a speed the
    // router gave no readable amount for counts as nothing.
    static Totals totalsKBps(const TaskRowSource& rows);
    // The router's tasks that move data now: downloading or seeding.
    static int activeCount(const TaskRowSource& rows);
};

}  // namespace fv
