// The transfer record `UploadTransfer`: the entry being sent and the answer code.
#pragma once

#include <QString>
#include <cstdint>

namespace fv {

// NOLINTBEGIN(readability-identifier-naming): the record `UploadTransfer` keeps its fields'
// names, the queue file's.
struct UploadTransfer {
    QString FileName;
    QString Status;
    QString Checked;
    QString FullPath;
    int32_t BtResult = 0;  // answer code 0..10 of the last transfer
};
// NOLINTEND(readability-identifier-naming)

}  // namespace fv
