/*
 * A dialog that edits the service's watch settings directly. Each user action builds a changed
 * copy of the current settings, hands it to the service and then redraws every widget from what
 * the service holds afterwards. The showing_ flag keeps that redraw from being taken for new user
 * actions. The folder list is rebuilt on each redraw, and the per-folder combo boxes describe the
 * folder selected in it.
 */
#include "ui/windows/WatchFoldersDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/watch/WatchService.h"

namespace fv::ui {

WatchFoldersDialog::WatchFoldersDialog(WatchService& service, const ClientTexts& texts,
                                       QWidget* parent,
                                       std::function<QString(QWidget*)> chooseFolder)
    : QDialog(parent), service_(service), texts_(texts), chooseFolder_(std::move(chooseFolder)) {
    setObjectName(QStringLiteral("WatchFoldersDialog"));
    // Without a chooser, the standard folder dialog opens at the home folder; cancelling it gives
    // an empty path, which adds nothing.
    if (!chooseFolder_)
        chooseFolder_ = [](QWidget* owner) {
            return QFileDialog::getExistingDirectory(owner, QString(), QDir::homePath());
        };
    // build() must run first, so that applyTexts() and showSettings() find the widgets.
    build();
    applyTexts();
    showSettings();
}

void WatchFoldersDialog::build() {
    auto* layout = new QVBoxLayout(this);
    enabled_ = new QCheckBox(this);
    enabled_->setObjectName(QStringLiteral("WatchEnabled"));
    layout->addWidget(enabled_);
    downloads_ = new QPushButton(this);
    downloads_->setObjectName(QStringLiteral("WatchDownloads"));
    layout->addWidget(downloads_, 0, Qt::AlignLeft);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("WatchFolderList"));
    list_->setMinimumSize(460, 110);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(this);
    add_->setObjectName(QStringLiteral("WatchAdd"));
    remove_ = new QPushButton(this);
    remove_->setObjectName(QStringLiteral("WatchRemove"));
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    layout->addLayout(buttons);
    torrents_ = new QComboBox(this);
    torrents_->setObjectName(QStringLiteral("WatchTorrents"));
    after_ = new QComboBox(this);
    after_->setObjectName(QStringLiteral("WatchAfter"));
    layout->addWidget(torrents_);
    layout->addWidget(after_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("WatchProblem"));
    problem_->setWordWrap(true);
    problem_->setVisible(false);
    layout->addWidget(problem_);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("WatchClose"));
    close_->setDefault(true);
    layout->addWidget(close_, 0, Qt::AlignRight);

    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(enabled_, &QCheckBox::toggled, this,
            [this](bool on) { change([on](WatchSettings& s) { s.enabled = on; }); });
    connect(downloads_, &QPushButton::clicked, this, [this] {
        const QString folder = WatchSettings::downloadsFolder();
        // The Downloads folder is added only if it is missing, and watching is switched on in the
        // same change.
        change([folder](WatchSettings& s) {
            if (!s.find(folder))
                s.add({folder});
            s.enabled = true;
        });
        // The folder is then selected by its exact path in the rebuilt list, if the service kept
        // it.
        const auto found = list_->findItems(folder, Qt::MatchExactly);
        if (!found.isEmpty())
            list_->setCurrentItem(found.front());
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        const QString folder = chooseFolder_(this);
        if (folder.isEmpty())
            return;
        change([folder](WatchSettings& s) {
            if (!s.find(folder))
                s.add({folder});
        });
        // The chosen path is compared in its cleaned form, so "/home/u/dl/" matches a row reading
        // "/home/u/dl".
        const auto found = list_->findItems(QDir::cleanPath(folder), Qt::MatchExactly);
        if (!found.isEmpty())
            list_->setCurrentItem(found.front());
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem* item = list_->currentItem())
            change([path = item->text()](WatchSettings& s) { s.remove(path); });
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    // activated fires only for user choices, so setCurrentIndex in showSelected never turns into a
    // change; index 1 is the second item added in applyTexts.
    connect(torrents_, &QComboBox::activated, this, [this](int index) {
        change([this, index](WatchSettings& s) {
            if (WatchFolder* f = selected(s))
                f->torrents =
                    index == 1 ? WatchFolder::Torrents::Choose : WatchFolder::Torrents::AllFiles;
        });
    });
    connect(after_, &QComboBox::activated, this, [this](int index) {
        change([this, index](WatchSettings& s) {
            if (WatchFolder* f = selected(s))
                f->after = index == 1 ? WatchFolder::AfterQueued::Delete
                                      : WatchFolder::AfterQueued::MoveToAdded;
        });
    });
}

void WatchFoldersDialog::applyTexts() {
    setWindowTitle(texts_[Ct::WatchTitle]);
    enabled_->setText(texts_[Ct::WatchEnabled]);
    downloads_->setText(texts_[Ct::WatchDownloads]);
    add_->setText(texts_[Ct::WatchAdd]);
    remove_->setText(texts_[Ct::WatchRemove]);
    close_->setText(texts_[Ct::WatchClose]);
    torrents_->addItems({texts_[Ct::WatchTorrentsAll], texts_[Ct::WatchTorrentsChoose]});
    after_->addItems({texts_[Ct::WatchAfterMove], texts_[Ct::WatchAfterDelete]});
}

// Finds the settings entry for the list's current row by its path text; returns null when there is
// no current row or no entry with that path.
WatchFolder* WatchFoldersDialog::selected(WatchSettings& settings) const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? settings.find(item->text()) : nullptr;
}

void WatchFoldersDialog::change(const std::function<void(WatchSettings&)>& step) {
    // While showSettings refills the widgets, their signals (the check box's toggled, for one)
    // must not be taken as user changes.
    if (showing_)
        return;
    WatchSettings next = service_.settings();
    step(next);
    QString why;
    // On failure the reason stays shown until a later change succeeds; either way the widgets are
    // redrawn from the service's settings, not from next.
    const bool saved = service_.apply(next, &why);
    problem_->setText(saved ? QString() : why);
    problem_->setVisible(!saved);
    showSettings();
}

void WatchFoldersDialog::showSettings() {
    showing_ = true;
    const WatchSettings& s = service_.settings();
    // The selected path is kept across the rebuild; if it was removed, the first row is selected
    // instead, and an empty list selects nothing.
    const QString current = list_->currentItem() ? list_->currentItem()->text() : QString();
    enabled_->setChecked(s.enabled);
    list_->clear();
    for (const WatchFolder& f : s.folders)
        list_->addItem(f.path);
    const auto found = list_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        list_->setCurrentItem(found.front());
    else if (list_->count() > 0)
        list_->setCurrentRow(0);
    // The flag is lowered before showSelected, which reads the selection that is now final.
    showing_ = false;
    showSelected();
}

void WatchFoldersDialog::showSelected() {
    // A copy, since selected() needs settings it may write to; nothing is saved here.
    WatchSettings s = service_.settings();
    const WatchFolder* f = selected(s);
    // With no folder selected, as in an empty list, the per-folder choices and Remove are
    // disabled.
    for (QWidget* w : {static_cast<QWidget*>(torrents_), static_cast<QWidget*>(after_),
                       static_cast<QWidget*>(remove_)})
        w->setEnabled(f != nullptr);
    if (!f)
        return;
    torrents_->setCurrentIndex(f->torrents == WatchFolder::Torrents::Choose ? 1 : 0);
    after_->setCurrentIndex(f->after == WatchFolder::AfterQueued::Delete ? 1 : 0);
}

}  // namespace fv::ui
