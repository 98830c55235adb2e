#include "ThreadWait.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace fv {

qint64 threadRunQueueWaitMs() {
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "time on the CPU, time waiting to run, time slices", in nanoseconds.
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : 0;
}

}  // namespace fv
