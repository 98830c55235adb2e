// "Add link": one field for a magnet link or the web address of a .torrent or .nzb file,
// filled from the clipboard when it holds a link. Add checks the text first; what cannot be
// taken is said under the field and the dialog stays, so the text can be mended.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fv::ui {

class AddLinkDialog final : public QDialog {
    Q_OBJECT

  public:
    struct Texts {
        QString title = QStringLiteral("Add link");
        QString prompt = QStringLiteral("Magnet link, or web address of a .torrent or .nzb file:");
        QString add = QStringLiteral("Add");
        QString cancel = QStringLiteral("Cancel");
    };
    // Takes the text; returns what to say when it cannot (empty: taken, the dialog closes).
    using Take = std::function<QString(const QString& text)>;

    AddLinkDialog(const Texts& texts, const QString& prefill, Take take, QWidget* parent);

    QLineEdit* field() const { return field_; }

  private:
    void tryAdd();

    Take take_;
    QLineEdit* field_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace fv::ui
