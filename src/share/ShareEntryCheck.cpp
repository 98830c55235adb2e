#include "share/ShareEntryCheck.h"

#include "share/ShareTarget.h"

namespace fv {

ShareEntryCheck::ShareEntryCheck(Deps deps) : deps_(std::move(deps)) {
    // A Deps without a stat falls back to the real SMB look-up, so only tests need to supply one.
    if (!deps_.stat)
        deps_.stat = [](const QString& url, const SmbAccount& account) {
            return SmbShare::stat(url, account);
        };
}

ShareEntryKind ShareEntryCheck::kindOf(SmbEntry entry) {
    switch (entry) {
        case SmbEntry::File:
            return ShareEntryKind::File;
        case SmbEntry::Folder:
            return ShareEntryKind::Folder;
        // Unreachable and any other answer become Missing, so the menu offers nothing to open.
        default:
            return ShareEntryKind::Missing;
    }
}

void ShareEntryCheck::probe(const QString& fileName, Done done) {
    const QString folder = deps_.general->get().DownloadFolder;
    const QString url = ShareTarget::taskEntry(deps_.localHost(), folder, fileName);
    check(url, [done = std::move(done)](SmbEntry entry) {
        if (done)
            done(kindOf(entry));
    });
}

void ShareEntryCheck::check(const QString& url, std::function<void(SmbEntry)> done) {
    const ConnectionProfile conn = deps_.records->connection();
    // The account is read when the check starts, so a later edit of the connection record does not
    // change a check already running.
    const SmbAccount account{conn.UserName, conn.Password};
    // The work and the completion share this slot; the completion reads it after the work has
    // stored the stat's answer.
    auto result = std::make_shared<SmbEntry>(SmbEntry::Unreachable);
    deps_.runner->run([stat = deps_.stat, url, account, result] { *result = stat(url, account); },
                      [result, done = std::move(done)] {
                          if (done)
                              done(*result);
                      });
}

}  // namespace fv
