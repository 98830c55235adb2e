// The "View" action (the original's View_LVPopUp_MainClick and GetWebDavDirThreadDone): opens
// the selected task's file or folder. Local mode checks the smb:// target on the share and
// hands it to the desktop's handler, or tells "Download Path has been changed."; remote mode
// asks the router for a share link over TLS and opens it in the browser. When the desktop
// has no program for the target, or the program fails, the user is told so.
//
// Unlike the original, each share-link request starts with no link (a failed request never
// opens an earlier one), a second View while a request runs is refused, and the router's TLS
// key is pinned on first use (CertificatePins). UI thread only; the look-ups run on the runner.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "i18n/MessageTexts.h"
#include "platform/DesktopOpener.h"
#include "share/CertificatePins.h"
#include "share/ShareEntryCheck.h"
#include "share/ShareLinkFetch.h"
#include "share/TaskViewAction.h"
#include "tasks/RefreshState.h"
#include "tasks/TaskListModel.h"

namespace fv {

class TaskView final : public TaskViewAction {
  public:
    struct Outcome {
        enum class Kind { Nothing, Opened, Informed, Refused };
        Kind kind = Kind::Nothing;
        QString url;   // Opened: what the desktop handler got
        QString text;  // Informed: the message shown
    };
    using Finished = std::function<void(const Outcome&)>;
    using Inform = std::function<void(const QString& caption, const QString& text)>;

    struct Deps {
        TaskListModel* model = nullptr;
        std::shared_ptr<RefreshState> state;
        SettingsRecords* records = nullptr;
        std::shared_ptr<GeneralSettingsValues> general;
        TaskRunner* runner = nullptr;
        ShareEntryCheck* share = nullptr;
        std::function<QString()> localHost;
        const MessageTexts* texts = nullptr;
        QString pinFile;
        ShareLinkFetch::Exchange exchange;  // the real TLS exchange unless replaced
    };

    explicit TaskView(Deps deps);

    // The desktop's handler (xdg-open) and the message box unless replaced. Opened is told
    // once the handler took the target.
    void setOpener(DesktopOpener::Open open) { open_ = std::move(open); }
    void setInform(Inform inform) { inform_ = std::move(inform); }

    void setOpensFolder(bool opensFolder) override { opensFolder_ = opensFolder; }
    bool opensFolder() const { return opensFolder_; }
    // View on the list's selected row.
    void view() override;
    // View on a task given by name and state (fvctl); finished gets what happened.
    void viewTask(const QString& name, TaskState state, Finished finished = {});
    bool shareLinkRunning() const { return shareLinkRunning_; }

    // The tray's "Open download folder": the folder finished tasks land in, on the share
    // (local) or through a share link (remote), as View opens a finished task's folder.
    void openDownloadFolder(Finished finished = {});
    // View of a finished task by name with the given choice, leaving the task menu's last
    // choice as it was (a notification's "Open" and "Show folder").
    void viewFinishedTask(const QString& name, bool opensFolder, Finished finished = {});

    // The tray's hidden items: the download folder on the share, the router's own page.
    void openSambaFolder();
    void openVeyra();

  private:
    void viewLocal(const QString& name, bool finished, bool opensFolder, Finished done);
    void viewRemote(bool finished, Finished done);
    void onShareLink(const ShareLinkFetch::Result& result, const QString& address,
                     const QString& router, bool pinned, Finished done);
    void open(const QString& url, const Finished& done);
    void informed(const QString& text, const Finished& done);

    Deps deps_;
    CertificatePins pins_;
    DesktopOpener::Open open_;
    Inform inform_;
    bool opensFolder_ = false;
    bool shareLinkRunning_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace fv
