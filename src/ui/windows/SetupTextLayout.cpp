#include "ui/windows/SetupTextLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "form/SetupControlNames.h"
#include "ui/skin/TextExtent.h"
#include "ui/windows/SetupRows.h"

namespace fv::ui {
namespace {

namespace n = setup_names;

constexpr int kGap = 6;

template <typename T = QWidget>
T* named(QWidget& area, const char* name) {
    return area.findChild<T*>(QString::fromLatin1(name));
}

int textWidth(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + 2;
}

// A push button as wide as its caption needs, never narrower than designed; one that ends at
// its page's right margin grows to the left.
void widenButton(QPushButton* b) {
    if (!b)
        return;
    const int designed = b->property("fvDesignedWidth").isValid()
                             ? b->property("fvDesignedWidth").toInt()
                             : b->width();
    b->setProperty("fvDesignedWidth", designed);
    const int right = b->geometry().right();
    const bool rightAligned = b->parentWidget() && right >= b->parentWidget()->width() - 12;
    const int width = std::max(designed, b->sizeHint().width());
    if (rightAligned)
        b->setGeometry(right + 1 - width, b->y(), width, b->height());
    else
        b->resize(width, b->height());
}

// A choice list as wide as its longest entry; what lies right of it on its row moves along
// and gives up as much of its own width.
void widenChoices(QComboBox* c, QWidget* follower) {
    if (!c)
        return;
    const int designed = c->property("fvDesignedWidth").isValid()
                             ? c->property("fvDesignedWidth").toInt()
                             : c->width();
    c->setProperty("fvDesignedWidth", designed);
    const int before = c->width();
    c->resize(std::max(designed, c->sizeHint().width()), c->height());
    if (follower) {
        const int shift = c->width() - before;
        follower->setGeometry(follower->x() + shift, follower->y(),
                              std::max(40, follower->width() - shift), follower->height());
    }
}

// A caption right before its field: as wide as its text, ending `kGap` short of the field;
// the field left of the caption ends `kGap` short of the caption.
void captionBefore(QLabel* caption, QWidget* field, QWidget* leftField) {
    if (!caption || !field)
        return;
    const int width = std::max(caption->width(), textWidth(caption));
    caption->setGeometry(field->x() - 2 - width, caption->y(), width, caption->height());
    if (leftField)
        leftField->resize(std::max(60, caption->x() - kGap - leftField->x()), leftField->height());
}

// The first page's first row: the local address, its port and "Auto Detection" at the right
// margin; the other address's row keeps its port under the first one's.
void connectionRows(QWidget& area) {
    auto* detect = named<QPushButton>(area, n::kDetectButton);
    auto* port2 = named(area, setup_names::kEditFVPort2);
    auto* port = named(area, n::kPort);
    if (!detect || !port2 || !port)
        return;
    widenButton(detect);
    for (QWidget* edit : {port2, port})
        edit->move(detect->x() - 8 - edit->width(), edit->y());
    captionBefore(named<QLabel>(area, "LabelPortTitle2_Setup"), port2,
                  named(area, n::kLocalAddressList));
    captionBefore(named<QLabel>(area, "LabelPortTitle_Setup"), port, named(area, n::kOtherAddress));
    widenChoices(named<QComboBox>(area, n::kDdnsChoice), named(area, n::kDdnsName));
}

void wizardRows(QWidget& area) {
    captionBefore(named<QLabel>(area, "Lab_SetupWizard1_Title_PortNum"),
                  named(area, setup_names::kEditFVPortWizard1),
                  named(area, setup_names::kComboBoxLocalIPWizard1));
    captionBefore(named<QLabel>(area, "Lab_SetupWizard1_Title_PortNum2"),
                  named(area, setup_names::kEditFVPort2Wizard1),
                  named(area, n::kWizardOtherAddress));
    // The general/advanced choice: its holder spans the page, so a long "Advanced" shows.
    if (QWidget* advanced = named(area, "Label_AdvancedTitle_SetupWizard2")) {
        QWidget* holder = advanced->parentWidget();
        const int pageWidth = holder->parentWidget() ? holder->parentWidget()->width() : 0;
        holder->resize(std::max(holder->width(), pageWidth), holder->height());
        advanced->resize(std::max(advanced->width(), textWidth(static_cast<QLabel*>(advanced))),
                         advanced->height());
    }
}

// A caption on its row as wide as its text, from x; returns where the next one starts.
int placeOnRow(QLabel* l, int x, int y) {
    l->setWordWrap(false);
    l->setGeometry(x, y, textWidth(l), kSetupRowHeight - 4);
    return x + l->width() + kGap;
}

// The agreement: its sentence and the two links after it on the check box's row where they
// fit. Where the language makes the sentence longer, it takes the row (wrapping onto a second
// one) and the links follow on the next; the hint stays under them.
void agreementLine(QWidget& area) {
    auto* box = named(area, setup_names::kWizardAgreement);
    auto* sentence = named<QLabel>(area, setup_names::kLabWizard0Dec3);
    auto* terms = named<QLabel>(area, setup_names::kLabWizard0Terms);
    auto* also = named<QLabel>(area, setup_names::kLabWizard0Dec5);
    auto* privacy = named<QLabel>(area, setup_names::kLabWizard0Privacy);
    auto* hint = named<QLabel>(area, setup_names::kWizardAgreementHint);
    if (!box || !sentence || !terms || !also || !privacy || !hint)
        return;
    const int left = sentence->x();
    const int right = sentence->parentWidget()->width() - 16;
    const int links = textWidth(terms) + textWidth(also) + textWidth(privacy) + 2 * kGap;
    int y = box->y();
    if (left + textWidth(sentence) + kGap + links <= right) {
        placeOnRow(privacy,
                   placeOnRow(also, placeOnRow(terms, placeOnRow(sentence, left, y), y), y), y);
    } else {
        const int lines =
            std::max(1, TextExtent::of(sentence->text(), sentence->font(), right - left).lines);
        sentence->setWordWrap(true);
        sentence->setGeometry(left, y, right - left, lines * kSetupRowHeight - 4);
        y += lines * kSetupRowHeight;
        placeOnRow(privacy, placeOnRow(also, placeOnRow(terms, left, y), y), y);
    }
    hint->move(hint->x(), y + kSetupRowHeight);
}

}  // namespace

void SetupTextLayout::apply(QWidget& area) {
    connectionRows(area);
    wizardRows(area);
    agreementLine(area);
    for (const char* name : {n::kTestButton, setup_names::kWizardButton, n::kWizardAutoDetect})
        widenButton(named<QPushButton>(area, name));
    widenChoices(named<QComboBox>(area, setup_names::kComboBoxBTEncry), nullptr);
}

}  // namespace fv::ui
