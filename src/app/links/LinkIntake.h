// Magnet and web links turned into a local .torrent or .nzb that then takes the path of any
// local file (the file choice, the queue). A magnet's metadata is fetched by the helper
// program fv-magnet, one process per link, so the window never loads the BitTorrent engine
// and a fault there cannot take the window down; a web link is downloaded on a worker thread.
//
// Links not yet resolved are kept in a private file in the data folder and started again by
// resumePending() (the window calls it once its signals are connected; fvctl never does, so a
// command-line call cannot start the window's links). Resolved files wait in a private
// subfolder of the data folder until the queue has sent them or dropped them.
//
// UI thread only. Widget-free.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "app/links/LinkFailure.h"
#include "app/links/LinkJob.h"
#include "app/links/LinkProgress.h"
#include "app/links/LinkSettings.h"
#include "app/links/LinkStore.h"

namespace fv {

struct UploadQueueEntry;

using LinkId = quint64;

class LinkIntake : public QObject {
    Q_OBJECT

  public:
    struct Options {
        // Where the pending-links file and the resolved files live; empty: the data folder.
        QString dataFolder;
        // The helper program; empty: FV_MAGNET_HELPER, else fv-magnet beside the running
        // program.
        QString helperPath;
        // Extra arguments for the helper (tests bind it to loopback).
        QStringList helperArguments;
        // A certificate authority file added for web links (tests); empty: the system's.
        QString caFile;
        // Keep links in the pending-links file (the window). fvctl resolves while the user
        // waits and keeps nothing, so its links are never picked up by the window.
        bool keepPending = true;
    };

    explicit LinkIntake(QObject* parent = nullptr);
    LinkIntake(Options options, QObject* parent = nullptr);
    ~LinkIntake() override;

    // magnet: or http(s):// after trimming, the scheme in any case.
    static bool isLink(QStringView text);

    // Starts at once and is kept until it resolves, fails or is cancelled, across restarts.
    // Text that is not a link fails (asynchronously, like every failure) with NotALink.
    LinkId add(const QString& link);
    // Stops resolving (failed with Cancelled follows), or, once resolved, gives up the
    // resolved file that was not queued (the file choice was cancelled) and deletes it.
    void cancel(LinkId id);
    // The link's dn= or the URL's file name until resolved, then the resolved file's name.
    QString displayName(LinkId id) const;
    // What a person knows a link by before anything is fetched: dn=, else the URL's file
    // name, else the hash or the text itself, shortened. Also for links that were refused.
    static QString nameOf(const QString& link);
    // The link's text as added (empty for an unknown id).
    QString linkText(LinkId id) const;
    // Links being resolved or resolved but not yet queued.
    QList<LinkId> pending() const;

    // Restarts the links a previous run left unresolved; a link resolved but not yet queued
    // reports resolved again. Call once, after connecting the signals.
    void resumePending();

    // The queue's entries changed: a resolved file the queue has taken stops being pending;
    // a resolved file the queue no longer holds (sent, removed) is deleted.
    void queueChanged(const std::vector<UploadQueueEntry>& entries);

    const LinkSettings& settings() const;
    // Saved at once (atomically); applies to links added afterwards.
    void setSettings(const LinkSettings& settings);

    // What this intake was made with (a second one for the watched folders starts from it).
    const Options& options() const { return options_; }

    // The folder resolved files wait in (private).
    QString resolvedFolder() const;

  signals:
    void progressed(fv::LinkId id, const fv::LinkProgress& progress);
    // The .torrent/.nzb in the private folder, ready for the file choice.
    void resolved(fv::LinkId id, const QString& localFile);
    void failed(fv::LinkId id, fv::LinkFailure failure, const QString& detail);

  private:
    LinkStore& store();
    QString helperPath() const;
    bool makeResolvedFolder();
    PendingLink* find(LinkId id);
    void saveStore();
    void forget(LinkId id);
    void start(const PendingLink& link);
    std::unique_ptr<LinkJob> makeJob(const PendingLink& link, LinkJob::Callbacks callbacks);
    void sweepResolvedFolder(const std::vector<UploadQueueEntry>& entries);
    void onJobProgress(LinkId id, const LinkProgress& progress);
    void onJobResolved(LinkId id, const QString& localFile);
    void onJobFailed(LinkId id, LinkFailure failure, const QString& detail);
    void retireJob(LinkId id);
    void failLater(LinkId id, LinkFailure failure, const QString& detail);

    Options options_;
    std::unique_ptr<LinkStore> store_;
    std::map<LinkId, std::unique_ptr<LinkJob>> jobs_;
    // The queue's files as last seen, so a resumed link already queued is not offered again.
    QStringList queuedFiles_;
};

}  // namespace fv
