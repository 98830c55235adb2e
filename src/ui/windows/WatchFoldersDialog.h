// The watched folders as a user sets them up: turned on or off, "watch my Downloads folder" in
// one click, folders added and removed, and for the chosen folder what becomes of its torrents
// (all files, or the file choice) and of a file once queued (moved into "added", or deleted).
// Every change is saved at once through the service, so there is nothing to confirm; a change
// the file cannot take is shown and undone.
#pragma once

#include <QDialog>
#include <functional>

#include "i18n/ClientTexts.h"
#include "settings/WatchSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace fv {
class WatchService;
}

namespace fv::ui {

class WatchFoldersDialog : public QDialog {
    Q_OBJECT

  public:
    // chooseFolder asks for a folder to add (empty: none); the folder dialog unless replaced.
    WatchFoldersDialog(WatchService& service, const ClientTexts& texts, QWidget* parent,
                       std::function<QString(QWidget*)> chooseFolder = {});

  private:
    void build();
    void applyTexts();
    void showSettings();
    void showSelected();
    void change(const std::function<void(WatchSettings&)>& step);
    WatchFolder* selected(WatchSettings& settings) const;

    WatchService& service_;
    ClientTexts texts_;
    std::function<QString(QWidget*)> chooseFolder_;
    QCheckBox* enabled_ = nullptr;
    QPushButton* downloads_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QComboBox* torrents_ = nullptr;
    QComboBox* after_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* close_ = nullptr;
    bool showing_ = false;
};

}  // namespace fv::ui
