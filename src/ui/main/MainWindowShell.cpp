/*
 * Carries out the start-up view's requests on the main window. Captions, labels and closing go
 * straight to the widget, or to controls found by object name. The offline picture is drawn by
 * whatever callback setOfflineIndicator supplied.
 */
#include "MainWindowShell.h"
#include "form/MainControlNames.h"

#include <QApplication>
#include <QLabel>

namespace fv::ui {
void MainWindowShell::setWindowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
}

// The text is stored before any label is searched for, so versionText still returns it when no
// setup window exists yet. Only setup windows already created receive it here.
void MainWindowShell::setVersionLabel(const QString& text) {
    version_ = text;
    // The About page lives in the setup window; it is found wherever it has been created.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* label = top->findChild<QLabel*>(QStringLiteral("LabVersionValue_Setup")))
            label->setText(text);
}

void MainWindowShell::setConnectStatus(const QString& text) {
    if (auto* label = window_.findChild<QLabel*>(QString::fromLatin1(main_names::kConnectStatus)))
        label->setText(text);
}

void MainWindowShell::showOfflineIndicator() {
    if (showOffline_)
        showOffline_();
}

// Only a visible top-level widget with the information box's object name counts; a hidden one left
// behind does not.
bool MainWindowShell::informationBoxOpen() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QLatin1String(kInformationBoxName))
            return true;
    return false;
}

void MainWindowShell::closeWindow() {
    window_.close();
}

void MainWindowShell::restore() {
    // Only the minimized flag is cleared, so a maximized or full-screen state survives the
    // restore.
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
}

}  // namespace fv::ui
