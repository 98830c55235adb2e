/*
 * Keeps every user-visible client text in one table of key, Ct value and English default, and
 * turns that table into a per-language set of strings indexed by Ct. A ClientTexts built from an
 * IniSection asks the section for each entry's key, offering the English default as the fallback,
 * and stores the answer in the entry's Ct slot. english() keeps one instance built from a
 * default-constructed section. statusWord and commandSummary walk the table again: one translates
 * a reported English status word, the other finds a command's summary by its key.
 */
#include "i18n/ClientTexts.h"

namespace fv {
namespace {

// Each Entry holds three things: the key looked up in the language section, the Ct value whose
// slot receives the text, and the English default. That default serves as the fallback and as the
// word statusWord matches. Row order does not have to follow Ct, because the constructor stores
// each text at its own Ct index. However, the status rows' Ct values must stay inside the range
// statusWord tests. In a text, %1, %2 and %3 are placeholders filled where the text is used, e.g.
// "Down %1 KB/s, Up %2 KB/s" with 120 and 8 reads "Down 120 KB/s, Up 8 KB/s".
constexpr ClientTexts::Entry kTable[] = {
    {"TrayMsgDownloadFinished", Ct::TrayDownloadFinished, "Download finished"},
    {"FormMainAskRemove", Ct::AskRemove, "Remove the selected task?"},
    {"FormMainAskRemoveTitle", Ct::AskRemoveTitle, "Remove Task"},
    {"FormMainAskRemoveCancel", Ct::AskRemoveCancel, "Cancel"},
    {"FormMainFilterTorrentNzb", Ct::FilterTorrentNzb, "Torrent and NZB files"},
    {"FormMainFilterAll", Ct::FilterAll, "All files"},
    {"FvctlUsage", Ct::FvctlUsage, "Usage: fvctl COMMAND [ARGUMENTS]"},
    {"FvctlAbout", Ct::FvctlAbout,
     "The Ferrovane client's abilities without a window: the same settings file and upload "
     "queue as the desktop client (folder: FV_DATA_DIR, language: FV_LANGUAGE)."},
    {"FvctlCommands", Ct::FvctlCommands, "Commands:"},
    {"FvctlCommandHelp", Ct::FvctlCommandHelp, "\"fvctl COMMAND --help\" describes one command."},
    {"FvctlHelpOption", Ct::FvctlHelpOption, "Shows this help."},
    {"FvctlExitCodes", Ct::FvctlExitCodes, "Exit codes:"},
    {"FvctlExit0", Ct::FvctlExit0, "done"},
    {"FvctlExit1", Ct::FvctlExit1, "wrong command or arguments"},
    {"FvctlExit2", Ct::FvctlExit2,
     "bad input: unknown task ID, unreadable torrent, no file chosen"},
    {"FvctlExit3", Ct::FvctlExit3,
     "the router did not answer (offline); an added file stays queued"},
    {"FvctlExit4", Ct::FvctlExit4, "the router refused the connection"},
    {"FvctlExit5", Ct::FvctlExit5, "the router rejected the account"},
    {"FvctlExit6", Ct::FvctlExit6, "the router is busy: another user is logged in"},
    {"FvctlExit7", Ct::FvctlExit7, "the task already exists on the router"},
    {"FvctlExit8", Ct::FvctlExit8, "the router's task list or disk is full"},
    {"FvctlExit9", Ct::FvctlExit9, "the router could not take the file"},
    {"FvctlExit10", Ct::FvctlExit10, "no settings file, or the queue file cannot be written"},
    {"FvctlExit11", Ct::FvctlExit11, "another process is sending the queue; the file stays queued"},
    {"FvctlExit12", Ct::FvctlExit12,
     "nothing to open: the file is not on the share, or the router gave no link"},
    {"FvctlExit13", Ct::FvctlExit13, "another program holds the discovery port 9999"},
    {"FvctlTitleID", Ct::FvctlTitleId, "ID"},
    {"FvctlTitleName", Ct::FvctlTitleName, "Name"},
    {"FvctlTitleType", Ct::FvctlTitleType, "Type"},
    {"FvctlTitleProgress", Ct::FvctlTitleProgress, "Progress"},
    {"FvctlTitleStatus", Ct::FvctlTitleStatus, "Status"},
    {"FvctlTitleSize", Ct::FvctlTitleSize, "Size"},
    {"FvctlTitleDown", Ct::FvctlTitleDown, "Down"},
    {"FvctlTitleUp", Ct::FvctlTitleUp, "Up"},
    {"FvctlSummary_status", Ct::FvctlSummaryStatus,
     "Lists the router's tasks, then the files waiting in the queue."},
    {"FvctlSummary_pause", Ct::FvctlSummaryPause, "Pauses the task with this ID."},
    {"FvctlSummary_resume", Ct::FvctlSummaryResume, "Resumes the task with this ID."},
    {"FvctlSummary_remove", Ct::FvctlSummaryRemove,
     "Removes the task with this ID from the router."},
    {"FvctlSummary_pause-all", Ct::FvctlSummaryPauseAll, "Pauses every task."},
    {"FvctlSummary_resume-all", Ct::FvctlSummaryResumeAll, "Resumes every task."},
    {"FvctlSummary_clear", Ct::FvctlSummaryClear, "Clears the completed tasks."},
    {"FvctlSummary_add", Ct::FvctlSummaryAdd,
     "Queues a .torrent or .nzb file and sends it to the router."},
    {"FvctlSummary_queue", Ct::FvctlSummaryQueue,
     "Lists the local upload queue; --send sends what waits, --remove deletes."},
    {"FvctlSummary_torrent", Ct::FvctlSummaryTorrent,
     "Lists the files inside a torrent (* marks the preselected ones)."},
    {"FvctlSummary_test", Ct::FvctlSummaryTest, "Runs the connection test and prints its outcome."},
    {"FvctlSummary_settings", Ct::FvctlSummarySettings,
     "Shows the connection and the router's BitTorrent/NZB settings; \"set KEY=VALUE...\" "
     "changes router values."},
    {"FvctlSummary_discover", Ct::FvctlSummaryDiscover,
     "Searches the local networks for routers and lists them."},
    {"FvctlSummary_open", Ct::FvctlSummaryOpen,
     "Opens a task's file or folder from the router's share."},
    {"FormMainTimeLeftHint", Ct::TimeLeftHint, "Time left:"},
    {"FormMainFilterHint", Ct::FilterHint, "Search tasks (Ctrl+F)"},
    {"FormMainFilterChoiceAll", Ct::FilterChoiceAll, "All tasks"},
    {"FormMainFilterChoiceDownloading", Ct::FilterChoiceDownloading, "Downloading"},
    {"FormMainFilterChoiceFinished", Ct::FilterChoiceFinished, "Seeding/finished"},
    {"FormMainFilterChoicePaused", Ct::FilterChoicePaused, "Paused"},
    {"FormMainFilterChoiceQueued", Ct::FilterChoiceQueued, "Queued uploads"},
    {"FormMainSpeedPlot", Ct::SpeedPlot, "Speed, last 10 minutes"},
    {"FvctlTitleLeft", Ct::FvctlTitleLeft, "Left"},
    {"FormUpdatePackageSaved", Ct::UpdatePackageSaved,
     "The new version was saved as %1 and handed to the software installer."},
    {"FormUpdatePackageNotOpened", Ct::UpdatePackageNotOpened,
     "The new version was saved as %1. Open it to install it."},
    {"FormUpdateChecksumMismatch", Ct::UpdateChecksumMismatch,
     "The downloaded file did not match its published checksum and was deleted."},
    {"FormUpdateNoChecksum", Ct::UpdateNoChecksum,
     "The update server published no checksum for the new version, so nothing was kept."},
    {"FormUpdateVersionUnsigned", Ct::UpdateVersionUnsigned,
     "The update server's version information is not signed with Ferrovane's key and was "
     "ignored."},
    {"FormUpdateNoSignature", Ct::UpdateNoSignature,
     "The update server published no signature for the new version, so nothing was kept."},
    {"FormUpdateForgedSignature", Ct::UpdateForgedSignature,
     "The downloaded file is not signed with Ferrovane's key: it may have been replaced on the "
     "way, and was deleted."},
    {"FormUpdateDownloadFailed", Ct::UpdateDownloadFailed,
     "The download did not finish; nothing was kept."},
    {"FormUpdateUntrusted", Ct::UpdateUntrusted,
     "The update server's certificate could not be verified."},
    // %1: the seconds the rule allows.
    {"FormUpdateTooSlow", Ct::UpdateTooSlow,
     "The update server sent too slowly: not finished within %1 s."},
    {"FormUpdateStalled", Ct::UpdateStalled,
     "The update server stopped sending: nothing arrived for %1 s."},
    // %1: what is wrong with it.
    {"FormUpdateVersionUnreadable", Ct::UpdateVersionUnreadable,
     "The update server's version file could not be read: %1"},
    {"FvctlSummary_version", Ct::FvctlSummaryVersion,
     "Shows this program's version; --check asks the update server for a newer one."},
    {"FvctlVersionNewer", Ct::FvctlVersionNewer, "A newer version is published: %1"},
    {"FormSetupUnappliedTitle", Ct::SetupUnappliedTitle, "Unapplied changes"},
    {"FormSetupUnappliedText", Ct::SetupUnappliedText,
     "The changes on %1 have not been applied yet. Apply them before leaving the settings?"},
    {"FormSetupUnappliedDiscard", Ct::SetupUnappliedDiscard, "Discard"},
    {"FormSetupUnappliedBack", Ct::SetupUnappliedBack, "Back to the page"},
    // The status words, keyed by what the router (or the upload queue) reports.
    {"FormMainStatusDownloading", Ct::StatusDownloading, "Downloading"},
    {"FormMainStatusSeeding", Ct::StatusSeeding, "Seeding"},
    {"FormMainStatusPaused", Ct::StatusPaused, "Paused"},
    {"FormMainStatusFinished", Ct::StatusFinished, "Finished"},
    {"FormMainStatusWaiting", Ct::StatusWaiting, "Waiting"},
    {"FormMainStatusInProgress", Ct::StatusInProgress, "in progress"},
    {"FormMainStatusDone", Ct::StatusDone, "Done"},
    {"FormMainStatusFormatError", Ct::StatusFormatError, "Format Error"},
    // What a screen reader calls the task list and its menu.
    {"FormMainTaskListName", Ct::TaskListName, "Task list"},
    {"FormMainTaskMenuName", Ct::TaskMenuName, "Task menu"},
    // The tray's menu and tooltip, and the desktop notifications.
    {"TrayMenuPauseAll", Ct::TrayPauseAll, "Pause All"},
    {"TrayMenuResumeAll", Ct::TrayResumeAll, "Resume All"},
    {"TrayMenuPauseFor", Ct::TrayPauseFor, "Pause all for"},
    {"TrayMenuPause30Minutes", Ct::TrayPause30Minutes, "30 minutes"},
    {"TrayMenuPause1Hour", Ct::TrayPause1Hour, "1 hour"},
    {"TrayMenuPause3Hours", Ct::TrayPause3Hours, "3 hours"},
    {"TrayMenuPausedUntil", Ct::TrayPausedUntil, "Paused until %1"},
    {"TrayMenuDownloadLimit", Ct::TrayDownloadLimit, "Download speed limit"},
    {"TrayMenuUploadLimit", Ct::TrayUploadLimit, "Upload speed limit"},
    {"TrayMenuUnlimited", Ct::TrayUnlimited, "Unlimited"},
    {"TrayMsgLimitFailed", Ct::TrayLimitFailed,
     "The router did not take the new speed limit. Please try again."},
    {"TrayMenuOpenFolder", Ct::TrayOpenFolder, "Open download folder"},
    {"TrayTipSpeeds", Ct::TrayTipSpeeds, "Down %1 KB/s, Up %2 KB/s"},
    {"TrayTipActive", Ct::TrayTipActive, "Active tasks: %1"},
    {"TrayTipDownloadLimit", Ct::TrayTipDownLimit, "Download limit: %1 KB/s"},
    {"TrayTipUploadLimit", Ct::TrayTipUpLimit, "Upload limit: %1 KB/s"},
    {"TrayMenuNotifications", Ct::TrayNotifications, "Notifications"},
    {"TrayMenuNotifyFinished", Ct::TrayNotifyFinished, "Finished downloads"},
    {"TrayMenuNotifyUploads", Ct::TrayNotifyUploads, "Stopped uploads"},
    {"TrayMenuNotifyConnection", Ct::TrayNotifyConnection, "Router unreachable or back"},
    {"TrayMenuNotifyAway", Ct::TrayNotifyAway, "Finished while away"},
    {"NoticeActionOpen", Ct::NoticeOpen, "Open"},
    {"NoticeActionShowFolder", Ct::NoticeShowFolder, "Show folder"},
    {"NoticeActionRetry", Ct::NoticeRetry, "Retry"},
    {"NoticeUploadsStopped", Ct::NoticeUploadsStopped, "Uploads stopped"},
    {"NoticeRouterUnreachable", Ct::NoticeRouterUnreachable, "The router cannot be reached"},
    {"NoticeRouterUnreachableText", Ct::NoticeRouterUnreachableText,
     "Ferrovane keeps trying and tells you when it is back."},
    {"NoticeRouterBack", Ct::NoticeRouterBack, "The router can be reached again"},
    {"NoticeFinishedAwayOne", Ct::NoticeAwayOne, "1 download finished while you were away"},
    {"NoticeFinishedAwayMany", Ct::NoticeAwayMany, "%1 downloads finished while you were away"},
    {"FormBtSelectFilterHint", Ct::ChoiceFilterHint, "Filter by name"},
    {"FormBtSelectKinds", Ct::ChoiceKinds, "By kind"},
    {"FormBtSelectKindVideo", Ct::ChoiceKindVideo, "Video"},
    {"FormBtSelectKindAudio", Ct::ChoiceKindAudio, "Audio"},
    {"FormBtSelectKindSubtitles", Ct::ChoiceKindSubtitles, "Subtitles"},
    {"FormBtSelectKindArchives", Ct::ChoiceKindArchives, "Archives"},
    {"FormBtSelectKindImages", Ct::ChoiceKindImages, "Images"},
    {"FormBtSelectKindOther", Ct::ChoiceKindOther, "Other"},
    {"FormBtSelectTooLong", Ct::ChoiceTooLong,
     "%1 files are chosen: a choice this long is more than the router takes in one request "
     "(8 KB). Send all files of the torrent, or choose fewer?"},
    {"FormBtSelectSendAll", Ct::ChoiceSendAll, "Send all files"},
    {"FormBtSelectChooseFewer", Ct::ChoiceChooseFewer, "Choose fewer"},
    // %1 files chosen, %2 in the torrent, %3 their size.
    {"FormBtSelectChosen", Ct::ChoiceChosen, "%1 of %2 files chosen, %3"},
    {"FormBtSelectListName", Ct::ChoiceListName, "Files of the torrent"},
    // Why a magnet or web link did not become a file (%1: the link's name, %2: a detail).
    {"LinkFailNotALink", Ct::LinkFailNotALink, "%1 is not a magnet or web link."},
    {"LinkFailNoHash", Ct::LinkFailNoHash, "%1: the magnet link names no torrent."},
    {"LinkFailUnknownHash", Ct::LinkFailUnknownHash,
     "%1: the magnet link is not for BitTorrent (%2)."},
    {"LinkFailBadHash", Ct::LinkFailBadHash, "%1: the magnet link is damaged."},
    {"LinkFailNoPeers", Ct::LinkFailNoPeers,
     "%1: no peer sent the file list in time. Try again later."},
    {"LinkFailCancelled", Ct::LinkFailCancelled, "%1: cancelled."},
    {"LinkFailPrivate", Ct::LinkFailPrivate,
     "%1 is a private torrent, and the link names no tracker for it."},
    {"LinkFailNotTorrentOrNzb", Ct::LinkFailNotTorrentOrNzb, "%1 is not a torrent or NZB file."},
    {"LinkFailTooLarge", Ct::LinkFailTooLarge, "%1 is larger than 64 MB."},
    {"LinkFailRedirects", Ct::LinkFailRedirects, "%1: the web server redirects too often."},
    {"LinkFailDowngrade", Ct::LinkFailDowngrade,
     "%1: the secure link leads to an insecure address; not followed."},
    {"LinkFailHttp", Ct::LinkFailHttp, "%1: the web server answered with error %2."},
    {"LinkFailNetwork", Ct::LinkFailNetwork, "%1 could not be downloaded (%2)."},
    {"LinkFailCertificate", Ct::LinkFailCertificate,
     "%1: the web server's certificate could not be verified."},
    {"LinkFailDiskFull", Ct::LinkFailDiskFull, "%1 could not be saved: the disk is full."},
    {"LinkFailCannotWrite", Ct::LinkFailCannotWrite, "%1 could not be saved (%2)."},
    {"LinkFailHelperMissing", Ct::LinkFailHelperMissing,
     "Magnet links need the program fv-magnet, which is not installed."},
    {"LinkFailHelperCrashed", Ct::LinkFailHelperCrashed,
     "%1: the magnet helper stopped unexpectedly."},
    {"LinkFailTooSlow", Ct::LinkFailTooSlow,
     "%1: the server sent too slowly: not finished within %2 s."},
    {"LinkFailStalled", Ct::LinkFailStalled, "%1: the server stopped sending for %2 s."},
    {"LinkFailRedirectToPrivate", Ct::LinkFailRedirectToPrivate,
     "%1: the web server sends the link on to an address on your own network (%2); not "
     "followed."},
    {"LinkFailBadMetadata", Ct::LinkFailBadMetadata,
     "%1: a peer offered a file list that cannot be (%2); given up."},
    // Progress of a link (%1: its name, %2: peers found, %3: seconds so far).
    {"LinkResolving", Ct::LinkResolving, "%1: looking for the file list, %2 peers, %3 s"},
    {"LinkMetadataReceived", Ct::LinkMetadataReceived, "%1: file list received"},
    {"LinkDownloading", Ct::LinkDownloading, "%1: %2 received"},
    // Links: the ways in, the panel of links being fetched, the notice and the settings.
    {"FormMainAddLink", Ct::MainAddLink, "Add link"},
    {"FormMainAddLinkTip", Ct::MainAddLinkTip,
     "Add a magnet link or the web address of a .torrent or .nzb file (Ctrl+V pastes one into the "
     "window)"},
    {"FormAddLinkPrompt", Ct::AddLinkPrompt,
     "Magnet link, or web address of a .torrent or .nzb file:"},
    {"FormAddLinkAdd", Ct::AddLinkAdd, "Add"},
    {"FormAddLinkCancel", Ct::AddLinkCancel, "Cancel"},
    {"TrayMenuAddLink", Ct::TrayAddLink, "Add link from clipboard"},
    {"IntakeNotLinkOrFile", Ct::IntakeNotLinkOrFile, "Not a magnet link, web link or file: %1"},
    {"IntakeTooLong", Ct::IntakeTooLong, "Too long for a link (more than %1 characters): %2"},
    {"IntakeControlCharacters", Ct::IntakeControlCharacters,
     "Holds control characters, so it is not taken: %1"},
    {"IntakeTooMany", Ct::IntakeTooMany,
     "Only the first %1 links were taken; add the others afterwards."},
    {"IntakeRelativePath", Ct::IntakeRelativePath,
     "A file needs its whole path, starting with /: %1"},
    {"IntakeFileMissing", Ct::IntakeFileMissing, "The file does not exist: %1"},
    {"IntakeClipboardEmpty", Ct::IntakeClipboardEmpty, "The clipboard holds no link and no file."},
    {"LinkStatusPeers", Ct::LinkStatusPeers, "Looking for peers: %1 found, %2"},
    {"LinkStatusMetadata", Ct::LinkStatusMetadata, "File list received, %1"},
    {"LinkStatusDownloading", Ct::LinkStatusDownloading, "Downloading: %1 KB, %2"},
    {"LinkPanelCancel", Ct::LinkPanelCancel, "Cancel"},
    {"LinkPanelClose", Ct::LinkPanelClose, "Close"},
    {"LinkPanelName", Ct::LinkPanelName, "Links being fetched"},
    {"LinkPrivacyTitle", Ct::LinkPrivacyTitle, "Magnet links"},
    {"LinkPrivacyText", Ct::LinkPrivacyText,
     "To show the files of a magnet link, this PC contacts the torrent's peers and fetches its "
     "file list from them, not its content. The download itself is done by the router."},
    {"LinkPrivacyContinue", Ct::LinkPrivacyContinue, "Continue"},
    {"SetupLinksTitle", Ct::SetupLinksTitle, "Magnet links on this PC"},
    {"SetupLinksDht", Ct::SetupLinksDht, "Find peers through DHT"},
    {"SetupLinksTimeout", Ct::SetupLinksTimeout, "Give up after (seconds):"},
    {"SetupLinksPort", Ct::SetupLinksPort, "Listening port (0 = random):"},
    {"FvctlSummary_watch", Ct::FvctlSummaryWatch,
     "Watches the folders set with \"fvctl settings set watch.add=PATH\" and sends the files that "
     "land there."},
    {"TrayMenuNotifyWatched", Ct::TrayNotifyWatched, "Watched folders"},
    {"FormSetupWatchButton", Ct::WatchButton, "Watched folders…"},
    {"FormWatchTitle", Ct::WatchTitle, "Watched folders"},
    {"FormWatchEnabled", Ct::WatchEnabled,
     "Send the files that land in these folders to the router"},
    {"FormWatchDownloads", Ct::WatchDownloads, "Watch my Downloads folder"},
    {"FormWatchAdd", Ct::WatchAdd, "Add folder…"},
    {"FormWatchRemove", Ct::WatchRemove, "Remove"},
    {"FormWatchTorrentsAll", Ct::WatchTorrentsAll, "All files of a torrent"},
    {"FormWatchTorrentsChoose", Ct::WatchTorrentsChoose, "Let me choose the files"},
    {"FormWatchAfterMove", Ct::WatchAfterMove, "Then move it into \"added\""},
    {"FormWatchAfterDelete", Ct::WatchAfterDelete, "Then delete it"},
    {"FormWatchClose", Ct::WatchClose, "Close"},
    {"FormWatchQueued", Ct::WatchQueued, "%1 from a watched folder is queued"},
    {"FormWatchSent", Ct::WatchSent, "%1 from a watched folder was sent to the router"},
    {"FormWatchSetAside", Ct::WatchSetAside, "%1 was not queued: %2"},
    {"FormWatchFolderProblem", Ct::WatchFolderProblem, "A watched folder cannot be read: %1"},
};
// Ties the number of rows to kCount, so a new Ct value without a row, or a row added without
// raising kCount, stops the build. It only checks the count: two rows with the same Ct would write
// one slot twice and leave another slot never assigned.
static_assert(std::size(kTable) == ClientTexts::kCount, "one entry per text");

}  // namespace

// Read-only view of every row, for callers that walk all keys and English defaults. kTable has
// static storage, so the span stays valid for the whole program.
std::span<const ClientTexts::Entry> ClientTexts::table() {
    return kTable;
}

// Delegates to the section constructor with a default-constructed IniSection, so each text is
// whatever that section returns for the key with the English default offered. english() builds its
// instance this way.
ClientTexts::ClientTexts() : ClientTexts(IniSection()) {}

// Returns the shared default-section instance. Callers that need a given language build their own
// ClientTexts from that language's section instead.
const ClientTexts& ClientTexts::english() {
    // Function-local static: C++11 runs its initialisation exactly once, on the first call, even
    // if threads call english() at the same moment. The object lives until program exit, so
    // callers may keep the returned reference.
    static const ClientTexts kTexts;
    return kTexts;
}

// Walks kTable once and stores each answer at its Ct slot. For example, the row for
// Ct::TrayPauseAll stores section.text("TrayMenuPauseAll", "Pause All"). Texts are read only here,
// so later changes to the section do not reach this object.
ClientTexts::ClientTexts(const IniSection& section) {
    // The cast turns the Ct value into the array index, so every Ct used in kTable has to be a
    // valid index into texts_.
    for (const Entry& e : kTable)
        texts_[static_cast<size_t>(e.text)] = section.text(e.key, e.englishDefault);
}

// Translates a status word reported in English. It looks for a status row whose English default
// equals the word and returns this instance's text for it. A word with no match, an empty one
// included, comes back as it was given, so an unknown status is still shown as reported.
QString ClientTexts::statusWord(const QString& word) const {
    for (const Entry& e : kTable) {
        // Every Ct value from StatusDownloading to StatusFormatError counts as a status. This
        // range keeps rows with the same English wording out, e.g. "Paused" maps to StatusPaused
        // rather than FilterChoicePaused, as long as FilterChoicePaused lies outside that range.
        const bool status = e.text >= Ct::StatusDownloading && e.text <= Ct::StatusFormatError;
        // The comparison is exact and case-sensitive: "in progress" matches StatusInProgress, but
        // "In Progress" does not. The default is read as Latin-1, so the status rows' English
        // words must stay within Latin-1.
        if (status && word == QLatin1String(e.englishDefault))
            return (*this)[e.text];
    }
    return word;
}

// Builds the key kSummaryPrefix + name and returns this instance's text for the row with that key.
// If no row matches, it returns the caller's fallback. The summary rows are keyed
// FvctlSummary_<command>, e.g. FvctlSummary_pause-all for Ct::FvctlSummaryPauseAll.
QString ClientTexts::commandSummary(const QString& name, const QString& fallback) const {
    // toStdString yields UTF-8, and the comparison with e.key is byte by byte, so case and hyphens
    // must match exactly. An empty name gives just the prefix, which matches only a row keyed by
    // the prefix alone.
    const std::string key = std::string(kSummaryPrefix) + name.toStdString();
    // Every row is searched, not only the summaries, and the first row whose key equals the built
    // key decides.
    for (const Entry& e : kTable)
        if (key == e.key)
            return (*this)[e.text];
    // An unknown command name gets the caller's text, not an empty string.
    return fallback;
}

}  // namespace fv
