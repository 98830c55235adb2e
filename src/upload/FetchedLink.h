// What the magnet link of a watched .magnet file became: the resolved .torrent, or why not.
#pragma once

#include <QByteArray>
#include <QString>

namespace fv {

struct FetchedLink {
    QByteArray bytes;
    QString fileName;  // the resolved file's name, from its metadata
    QString problem;   // why it could not be resolved; empty on success
    // The watcher is ending: the .magnet file stays in its folder for the next run.
    bool stopped = false;
    bool resolved() const { return problem.isEmpty() && !stopped; }
};

}  // namespace fv
