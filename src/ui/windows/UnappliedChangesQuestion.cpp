/*
 * Asks in a modal message box whether the changed setup pages are applied, discarded or left as
 * they are, and maps the pressed button to a SetupAreaFlow::Unapplied value.
 */
#include "ui/windows/UnappliedChangesQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace fv::ui {

SetupAreaFlow::Unapplied UnappliedChangesQuestion::ask(QWidget* parent, const ClientTexts& texts,
                                                       const QString& applyCaption,
                                                       const QStringList& pageNames) {
    // Each caption is put in curly quotes and joined with commas, so {"Network", "Upload"} becomes
    // “Network”, “Upload”, which fills %1 of the text.
    QStringList quoted;
    for (const QString& name : pageNames)
        quoted << QStringLiteral("\u201c%1\u201d").arg(name);
    QMessageBox box(QMessageBox::Question, texts[Ct::SetupUnappliedTitle],
                    texts[Ct::SetupUnappliedText].arg(quoted.join(QStringLiteral(", "))),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("form_UnappliedChanges"));
    QPushButton* apply = box.addButton(applyCaption, QMessageBox::AcceptRole);
    apply->setObjectName(QString::fromLatin1(kApplyButton));
    QPushButton* discard =
        box.addButton(texts[Ct::SetupUnappliedDiscard], QMessageBox::DestructiveRole);
    discard->setObjectName(QString::fromLatin1(kDiscardButton));
    QPushButton* back = box.addButton(texts[Ct::SetupUnappliedBack], QMessageBox::RejectRole);
    back->setObjectName(QString::fromLatin1(kBackButton));
    box.setDefaultButton(apply);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() == apply)
        return SetupAreaFlow::Unapplied::Apply;
    if (box.clickedButton() == discard)
        return SetupAreaFlow::Unapplied::Discard;
    // Back, Escape and closing the window all leave clickedButton() on neither Apply nor Discard,
    // so they end here and the user stays on the page.
    return SetupAreaFlow::Unapplied::Stay;
}

}  // namespace fv::ui
