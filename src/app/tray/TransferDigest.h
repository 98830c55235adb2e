// What the tray shows about the tasks: the summed download and upload speed for its tooltip,
// and the tasks that just finished (or went on to seeding) for a notification.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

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

    // Compares with the states seen last time and returns the names of tasks that turned
    // finished or seeding. Tasks seen for the first time never count: a client started after
    // a download ended must not announce it again.
    QStringList newlyFinished(const TaskRowSource& rows);

  private:
    std::map<QString, TaskState> lastState_;  // by lower-cased task identifier
};

}  // namespace fv
