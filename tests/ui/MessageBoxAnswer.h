// Answers the client's message boxes as a user does, keeping what each showed: the next box
// that comes up gets a click on the named button (or is closed when it has none of that
// name).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace fv::test {

struct ShownBox {
    QString title;
    QString text;
    QString detail;
    QStringList buttons;
};

// owner: the poll's lifetime; seen: where what the box showed goes.
inline void answerNextMessageBox(QObject* owner, const char* button, std::vector<ShownBox>* seen) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->deleteLater();
        ShownBox shown{box->windowTitle(), box->text(), box->informativeText(), {}};
        for (QAbstractButton* b : box->buttons())
            shown.buttons << b->text();
        seen->push_back(shown);
        auto* chosen = button ? box->findChild<QPushButton*>(QString::fromLatin1(button)) : nullptr;
        if (chosen)
            QTest::mouseClick(chosen, Qt::LeftButton);
        else
            box->done(0);
    });
    poll->start(20);
}

}  // namespace fv::test
