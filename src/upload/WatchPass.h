// One look at a watched folder: every complete .torrent, .nzb and .magnet file in it is copied
// into the data folder (a magnet as the .torrent it resolves to), queued in FVTask.xml and only
// then moved into "added" or deleted; a damaged file is renamed aside, a repeat of a queued
// torrent too, and a magnet that cannot be resolved.
//
// The order makes a kill at any moment safe: the queued copy is named after the file it came
// from (folder, name, size, time, inode and contents), so a later look that finds the same
// file still in the folder finds its entry (or the mark written once the entry was saved)
// and only finishes moving it; a file is queued once or not at all. Two processes never look
// at one folder at once (FolderLock, kept in the data folder: watching alone writes nothing
// into a watched folder).
//
// Names are the folder's bytes (WatchedName): a name that is no UTF-8 is read, queued and
// renamed like any other, and told escaped.
//
// Blocking file I/O; the window runs it on a worker thread, "fvctl watch" on its own.
#pragma once

#include <QString>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "settings/WatchSettings.h"
#include "upload/FetchedLink.h"
#include "upload/UploadQueueEntry.h"
#include "upload/WatchEvent.h"
#include "upload/WatchRules.h"

namespace fv {

class WatchPass {
  public:
    struct Options {
        QString taskFilePath;  // FVTask.xml
        QString spoolFolder;   // private folder of queued copies, in the data folder
        // How long a file must keep its size and time before it is read.
        qint64 quietMs = 1500;
        std::function<qint64()> nowMs;  // steady clock
        // Resolves a .magnet file's link, blocking; without it such files wait in the folder.
        std::function<FetchedLink(const QString& link)> fetchLink;
        // The window opens the file choice for "choose" folders (ChoiceNeeded); without it
        // a torrent of such a folder takes the choice's own preselection.
        bool interactiveChoice = false;
        // Where the folders' locks are kept; the task file's folder's "locks/" when empty.
        QString lockFolder;
        // fetchLink runs on a thread of its own while the looks go on with the folder's other
        // files (a link nobody seeds takes the whole link time-out); a later look takes its
        // result. Off, a look waits for it.
        bool linksInBackground = false;
    };

    explicit WatchPass(Options options);

    struct Result {
        std::vector<WatchEvent> events;
        bool locked = false;     // another process was looking at the folder
        bool unsettled = false;  // a file was still changing: look again soon
        int queued = 0;
    };
    Result run(const WatchFolder& folder);
    // Links being resolved in the background whose result no look has taken yet.
    bool linksPending() const { return !linkJobs_.empty(); }

    // The name of a file's queued copy's folder: one file in one folder, as it is now.
    static QString spoolKey(const QString& folder, const QByteArray& name, const QByteArray& bytes,
                            qint64 size, qint64 modifiedMs, qint64 changedMs);
    // Removes queued copies no queue entry names any more, once their file left its folder.
    static constexpr qint64 kSpoolKeepMs = qint64(10) * 60 * 1000;
    void sweepSpool(qint64 olderThanMs = kSpoolKeepMs);
    // A queued copy the router refused, put back beside the file it came from as
    // "NAME.refused", where the person who dropped it looks (when the folder deletes what it
    // queued, the copy is all that is left). The readable path it took; empty when queuedPath
    // is no copy of a watched file, or it cannot be put back (*why says why).
    static QString keepRefused(const QString& spoolFolder, const QString& queuedPath, QString* why);
    // A file of a "choose" folder the user left without queuing is not offered again until
    // it changes.
    void declineChoice(const QString& spoolPath);

  private:
    // name: the bytes of a file's name in the folder.
    void look(const WatchFolder& folder, const QByteArray& name, Result& result);
    bool leave(const WatchFolder& folder, const QByteArray& name, WatchEvent& event);
    void setAside(const WatchFolder& folder, const QByteArray& name, WatchProblem problem,
                  Result& result, const QString& detail = {});
    // What is no file is not touched: told once, with what it is.
    void leaveInPlace(const WatchFolder& folder, const QByteArray& name, const QString& what,
                      Result& result);
    // A .magnet file's link resolved into the torrent that is queued in its place; false
    // when the file was set aside or stays for a later look.
    bool resolveMagnet(const WatchFolder& folder, const QByteArray& name, const QString& spoolDir,
                       QByteArray& bytes, QString& queuedName, Result& result);
    std::set<QByteArray> queuedIdentities(const std::vector<UploadQueueEntry>& entries);
    // The link's result, now or (in the background) once a later look finds it done.
    std::optional<FetchedLink> fetchOrPoll(const WatchFolder& folder, const QByteArray& name,
                                           const QString& spoolDir, const QString& link,
                                           Result& result);

    Options options_;
    std::map<QString, SettleTracker> settle_;  // per folder
    std::map<QString, int> folderState_;       // last told folder problem per folder
    std::set<QString> told_;                   // files already told about
    std::set<QString> declined_;               // folders of copies whose choice was left
    // Magnets resolved but not yet queued (their choice is open), by their copy's folder: a
    // later look does not fetch them again.
    std::map<QString, FetchedLink> resolvedMagnets_;
    // Links being resolved in the background, by their copy's folder.
    struct LinkJob {
        QString folder;
        std::future<FetchedLink> result;
        bool polled = false;  // asked for by the look under way
    };
    std::map<QString, LinkJob> linkJobs_;
    // A job whose file left its folder meanwhile has no one to take it: it goes.
    void dropUnclaimedLinks(const QString& folder);
    std::map<QString, std::pair<qint64, QByteArray>> identityCache_;  // path -> (mtime, id)
};

}  // namespace fv
