// The queue entry's note that its file is on the way to the router (see
// UploadQueueEntry::sendingAs). It is written before the upload starts and read at the next
// attempt: an entry that still carries it was being sent when its sender died, and may have
// reached the router already.
#pragma once

#include <QString>

#include "upload/UploadTransfer.h"

namespace fv {

class SendMark {
  public:
    // An empty path (a sender without a queue file) keeps no marks.
    explicit SendMark(QString taskFilePath) : taskFile_(std::move(taskFilePath)) {}

    // The copy's name of an earlier attempt at this entry; empty when there was none.
    QString earlierAttempt(const UploadTransfer& info) const;
    // False when the queue file could not take the mark; the send goes on all the same, as
    // the mark only narrows what a kill can do.
    bool set(const UploadTransfer& info, const QString& copyName) const;

  private:
    QString taskFile_;
};

}  // namespace fv
