/*
 * A frameless, always-on-top tool window keeps a fixed pool of kMaxEntries skinned line images,
 * each holding a text label, stacked kEntryHeight apart. showEntries shows the plan's first
 * entries and hides the rest, then sizes the window to the plan's height. While the window is
 * shown it filters every application event: a press or wheel outside it, Escape, or the program
 * going inactive hides it. Hover and release on an entry image highlight or choose that entry.
 * choose() emits a 1-based entryChosen only for an entry that is shown and enabled.
 */
#include "ui/windows/TaskMenuWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui/skin/Skin.h"
#include "ui/skin/SkinImage.h"

namespace fv::ui {

TaskMenuWindow::TaskMenuWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormTableView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Task menu"));
    QFont f = font();
    f.setPixelSize(12);
    for (int n = 0; n < kMaxEntries; ++n) {
        Entry& e = entries_[n];
        const QString num = QString::number(n + 1);
        // The object names carry the 1-based number so the skin can address each line; the "tag"
        // property holds the 0-based index.
        e.image = new SkinImage(QStringLiteral("img_TableViewLine") + num, this);
        e.image->setGeometry(2, 2 + n * TaskMenuPlan::kEntryHeight, kWidth - 4,
                             TaskMenuPlan::kEntryHeight);
        e.image->setProperty("tag", n);
        // With mouse tracking, MouseMove reaches the filter without a button held, which drives
        // the hover highlight.
        e.image->setMouseTracking(true);
        e.image->setCursor(Qt::PointingHandCursor);
        e.image->installEventFilter(this);
        e.label = new QLabel(e.image);
        e.label->setObjectName(QStringLiteral("lab_TableViewText") + num);
        e.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        e.label->setGeometry(14, 0, kWidth - 24, TaskMenuPlan::kEntryHeight);
        e.label->setFont(f);
        e.image->hide();
    }
    // Until a plan is shown, the window is only as tall as its frame.
    resize(kWidth, TaskMenuPlan::kFrame);
}

void TaskMenuWindow::open(const TaskMenuPlan& plan, QPoint topLeft) {
    showEntries(plan);
    move(topLeft);
    show();
    raise();
    // Activating and focusing the window lets its keys, Escape among them, reach it.
    activateWindow();
    setFocus();
}

void TaskMenuWindow::showEntries(const TaskMenuPlan& plan) {
    // Without this, a highlight left from an earlier opening would stay on its line.
    clearHighlights();
    const auto& list = plan.entries();
    // A plan with more than 14 entries shows only its first 14.
    shown_ = std::min(static_cast<int>(list.size()), kMaxEntries);
    for (int n = 0; n < kMaxEntries; ++n) {
        Entry& e = entries_[n];
        const bool used = n < shown_;
        e.image->setVisible(used);
        if (!used)
            continue;
        e.label->setText(list[n].text);
        // A disabled image gets no hover highlight, and choose() refuses it; its label is also
        // drawn in grey.
        e.image->setEnabled(list[n].enabled);
        QPalette pal = e.label->palette();
        pal.setColor(QPalette::WindowText,
                     list[n].enabled ? Skin::ink() : QColor(0xa5, 0xb0, 0xbb));
        e.label->setPalette(pal);
    }
    resize(kWidth, plan.windowHeight());
}

QString TaskMenuWindow::entryText(int entry) const {
    // Entries are 1-based: 0, negatives and numbers above shown_ give an empty string.
    return entry >= 1 && entry <= shown_ ? entries_[entry - 1].label->text() : QString();
}

bool TaskMenuWindow::entryEnabled(int entry) const {
    return entry >= 1 && entry <= shown_ && entries_[entry - 1].image->isEnabled();
}

void TaskMenuWindow::clearHighlights() {
    for (Entry& e : entries_)
        e.image->setPicture(std::nullopt);
}

void TaskMenuWindow::choose(int entry) {
    if (!entryEnabled(entry))
        return;
    // Hidden before the signal, so the application-wide filter is already removed when the
    // receiver runs.
    hide();
    emit entryChosen(entry);
}

void TaskMenuWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The application-wide filter lives only while the window is shown, because hideEvent removes
    // it.
    qApp->installEventFilter(this);
}

void TaskMenuWindow::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool TaskMenuWindow::closesTheMenu(QObject* watched, QEvent* event) const {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // A press on this window or on any of its children keeps it open. An object that is
            // not a widget never closes it.
            return widget && widget != this && !isAncestorOf(widget);
        }
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        case QEvent::ApplicationStateChange:
            // Another application taking the focus closes the menu.
            return QGuiApplication::applicationState() != Qt::ApplicationActive;
        default:
            return false;
    }
}

bool TaskMenuWindow::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible() && closesTheMenu(watched, event)) {
        hide();
        // Escape only closes; a press still does what it was aimed at.
        return event->type() == QEvent::KeyPress;
    }
    // On an entry image, Enter or MouseMove moves the highlight there, but only when the entry is
    // enabled. A release is always consumed, and every other event on the image passes on.
    for (int n = 0; n < shown_; ++n) {
        if (watched != entries_[n].image)
            continue;
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            clearHighlights();
            if (entries_[n].image->isEnabled())
                entries_[n].image->setPicture(Skin::Picture::ListLineHighlight);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton &&
                entries_[n].image->rect().contains(me->position().toPoint()))
                choose(n + 1);
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TaskMenuWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void TaskMenuWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb5, 0xc2, 0xcf), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset puts the 1-pixel border on pixel centres. The corners outside the
    // rounded rectangle stay clear through the translucent background.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace fv::ui
