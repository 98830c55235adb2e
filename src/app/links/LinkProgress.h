// How far a link has come, for the progress line.
#pragma once

#include <QMetaType>
#include <chrono>

namespace fv {

struct LinkProgress {
    int peersFound = 0;
    bool metadataReceived = false;
    std::chrono::milliseconds elapsed{};
    qint64 bytesReceived = 0;  // web links: the body so far

    bool operator==(const LinkProgress&) const = default;
};

}  // namespace fv

Q_DECLARE_METATYPE(fv::LinkProgress)
