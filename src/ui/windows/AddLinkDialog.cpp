/*
 * Builds the dialog as a prompt, a field filled from prefill, a problem label hidden until needed,
 * and Add and Cancel buttons. Accepting runs tryAdd, which hands the field's text to take_. An
 * empty answer closes the dialog as accepted. Any other answer shows under the field and the
 * dialog stays open. Each edit hides the last problem. Add is enabled only while the trimmed text
 * is not empty.
 */
#include "ui/windows/AddLinkDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fv::ui {

AddLinkDialog::AddLinkDialog(const Texts& texts, const QString& prefill, Take take, QWidget* parent)
    : QDialog(parent), take_(std::move(take)) {
    setObjectName(QStringLiteral("FormAddLink"));
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(texts.prompt, this);
    prompt->setObjectName(QStringLiteral("LabelPrompt_AddLink"));
    prompt->setWordWrap(true);
    field_ = new QLineEdit(prefill, this);
    field_->setObjectName(QStringLiteral("EditLink_AddLink"));
    field_->setMinimumWidth(460);
    field_->setClearButtonEnabled(true);
    // A mnemonic in the prompt's text moves focus to the field.
    prompt->setBuddy(field_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("LabelProblem_AddLink"));
    problem_->setWordWrap(true);
    // The problem text comes from take_ and is shown as plain text, never as markup.
    problem_->setTextFormat(Qt::PlainText);
    QPalette pal = problem_->palette();
    pal.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    problem_->setPalette(pal);
    problem_->hide();
    auto* buttons = new QDialogButtonBox(this);
    add_ = buttons->addButton(texts.add, QDialogButtonBox::AcceptRole);
    add_->setObjectName(QStringLiteral("ButtonAdd_AddLink"));
    QPushButton* cancel = buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel_AddLink"));
    layout->addWidget(prompt);
    layout->addWidget(field_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddLinkDialog::tryAdd);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Whitespace counts as empty: a field holding only spaces leaves Add disabled.
    const auto enableAdd = [this] { add_->setEnabled(!field_->text().trimmed().isEmpty()); };
    connect(field_, &QLineEdit::textChanged, this, [this, enableAdd] {
        problem_->hide();
        enableAdd();
    });
    // Runs once at the start, so an empty prefill opens with Add disabled.
    enableAdd();
    field_->selectAll();
    field_->setFocus();
}

void AddLinkDialog::tryAdd() {
    // With no take function, every text is accepted.
    const QString problem = take_ ? take_(field_->text()) : QString();
    if (problem.isEmpty()) {
        accept();
        return;
    }
    problem_->setText(problem);
    problem_->show();
    // The dialog grows to fit the newly shown message, wrapped lines included.
    adjustSize();
}

}  // namespace fv::ui
