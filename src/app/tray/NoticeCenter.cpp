/*
 * rowsArrived is the main path: it records each finished or seeding download row in FinishedSeen,
 * saves, and then tells the new ones either one by one or, when away_ is set, as a single summary.
 * away_ starts true, is set again by routerUnreachable and is cleared after every list, so the
 * first list of a run and the first list after an outage give the summary. routerUnreachable and
 * routerBack alternate through toldUnreachable_, giving one notice each per outage. Every notice
 * goes through tell, which drops disabled kinds and drops notices when there is no outlet.
 */
#include "app/tray/NoticeCenter.h"

#include <QStringList>

namespace fv {

bool NoticeCenter::enabled(NoticeKind kind) const {
    // An empty kinds function means every kind is on; otherwise it is asked on each notice, so a
    // change made in the tray takes effect at once.
    return !d_.kinds || d_.kinds().enabled(kind);
}

void NoticeCenter::tell(Notice notice, NoticeOutlet::OnAction onAction) {
    if (enabled(notice.kind) && d_.outlet)
        d_.outlet->show(notice, std::move(onAction));
}

void NoticeCenter::rowsArrived(const TaskRowSource& rows, const QString& router) {
    // A router met for the first time announces nothing: what finished there before is old.
    const bool firstContact = !d_.seen->knows(router);
    d_.seen->meet(router);
    QStringList fresh;
    // A first contact counts as a change even with no finished rows, so the router's entry reaches
    // the file.
    bool changed = firstContact;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const TaskListRow* task = rows.task(r);
        // Rows without an identifier, upload rows and unfinished tasks are never recorded or told.
        if (!task || task->caption.isEmpty() || task->isUploadRow() ||
            !finishedOrSeeding(task->state()))
            continue;
        // false means the key was recorded before, on this run or a previous one.
        if (!d_.seen->add(router, FinishedSeen::taskKey(task->caption, task->name)))
            continue;
        changed = true;
        // On first contact the keys are recorded, but none is collected for telling.
        if (!firstContact)
            fresh << task->name;
    }
    // Recorded before it is told: a crash right after must not tell it again.
    if (changed)
        d_.seen->save();
    // In away mode the fresh names go into one summary, and tellFinishedAway returns quietly when
    // there are none; away_ ends after any list, even one with nothing new.
    if (away_)
        tellFinishedAway(fresh);
    else
        for (const QString& name : fresh)
            tellFinished(name);
    away_ = false;
}

void NoticeCenter::tellFinished(const QString& name) {
    Notice n;
    n.kind = NoticeKind::Finished;
    n.title = texts_[Ct::TrayDownloadFinished];
    n.body = name;
    n.actions = {{QLatin1String(kOpen), texts_[Ct::NoticeOpen]},
                 {QLatin1String(kShowFolder), texts_[Ct::NoticeShowFolder]}};
    // The callback copies the name; only the two known keys open something, and the folder key
    // asks for the folder.
    tell(n, [this, name](const QString& key) {
        if (d_.openFinished && (key == QLatin1String(kOpen) || key == QLatin1String(kShowFolder)))
            d_.openFinished(name, key == QLatin1String(kShowFolder));
    });
}

void NoticeCenter::tellFinishedAway(const QStringList& names) {
    if (names.isEmpty())
        return;
    Notice n;
    n.kind = NoticeKind::FinishedAway;
    // Example: 7 names give the many-tasks title with 7 filled in, and a body of 5 names followed
    // by an ellipsis line.
    n.title = names.size() == 1 ? texts_[Ct::NoticeAwayOne]
                                : texts_[Ct::NoticeAwayMany].arg(names.size());
    QStringList shown = names.mid(0, kMaxNamesShown);
    if (names.size() > kMaxNamesShown)
        shown << QStringLiteral("…");
    n.body = shown.join(QLatin1Char('\n'));
    // One task: it can be opened from here too.
    if (names.size() == 1) {
        n.actions = {{QLatin1String(kOpen), texts_[Ct::NoticeOpen]},
                     {QLatin1String(kShowFolder), texts_[Ct::NoticeShowFolder]}};
        const QString name = names.front();
        tell(n, [this, name](const QString& key) {
            if (d_.openFinished &&
                (key == QLatin1String(kOpen) || key == QLatin1String(kShowFolder)))
                d_.openFinished(name, key == QLatin1String(kShowFolder));
        });
        return;
    }
    // With several tasks there is no single file, so only the folder action is offered, and it
    // passes an empty name.
    n.actions = {{QLatin1String(kShowFolder), texts_[Ct::NoticeShowFolder]}};
    tell(n, [this](const QString& key) {
        if (d_.openFinished && key == QLatin1String(kShowFolder))
            d_.openFinished(QString(), true);
    });
}

void NoticeCenter::routerUnreachable() {
    // Set before the once-only check, so repeated failures keep the summary mode without giving
    // more notices.
    away_ = true;
    if (toldUnreachable_)
        return;
    toldUnreachable_ = true;
    Notice n;
    n.kind = NoticeKind::Connection;
    n.title = texts_[Ct::NoticeRouterUnreachable];
    n.body = texts_[Ct::NoticeRouterUnreachableText];
    tell(n);
}

void NoticeCenter::routerBack() {
    // Only an outage that was told gets a back notice.
    if (!toldUnreachable_)
        return;
    toldUnreachable_ = false;
    Notice n;
    n.kind = NoticeKind::Connection;
    n.title = texts_[Ct::NoticeRouterBack];
    tell(n);
}

void NoticeCenter::watched(const QString& text) {
    Notice n;
    n.kind = NoticeKind::Watched;
    n.title = texts_[Ct::WatchTitle];
    n.body = text;
    tell(n);
}

void NoticeCenter::uploadsStopped(const QString& failureText) {
    Notice n;
    n.kind = NoticeKind::UploadsStopped;
    n.title = texts_[Ct::NoticeUploadsStopped];
    // The failure line's own "FAIL:" mark says nothing in a notice titled so.
    n.body = failureText.startsWith(QLatin1String("FAIL:")) ? failureText.mid(5) : failureText;
    n.actions = {{QLatin1String(kRetry), texts_[Ct::NoticeRetry]}};
    tell(n, [this](const QString& key) {
        if (key == QLatin1String(kRetry) && d_.retryUploads)
            d_.retryUploads();
    });
}

}  // namespace fv
