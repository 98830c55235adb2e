/*
 * Builds the magnet-link section of the setup page: a bold title, a captioned DHT check box, and
 * captioned spin boxes for the timeout and the listening port, one row each through Rows. The
 * object is parented to the page, so it lives as long as the page does. setValues and values move
 * the three settings in and out as a Values struct. applyTexts puts in the shown language's
 * captions and names the spin boxes for screen readers. It then calls layoutForTexts, because the
 * captions' widths decide where the fields' column starts.
 */
#include "ui/windows/LinkSettingsRows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/windows/SetupRows.h"

namespace fv::ui {
namespace {

constexpr int kGap = 6;
constexpr int kLeft = 16;
constexpr int kIndent = 16;  // the section's rows under its title
constexpr int kTimeoutWidth = 80;
constexpr int kPortWidth = 80;

// The 4 px of slack keep the text's last glyph from being clipped at the label's edge.
int textWidth(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(l->text()) + 4;
}

}  // namespace

LinkSettingsRows::LinkSettingsRows(Rows& rows) : QObject(rows.page()) {
    title_ = rows.caption(QStringLiteral("LabelLinksTitle_Setup"),
                          QStringLiteral("Magnet links on this PC"), kLeft, 400);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    rows.next();
    dht_ = rows.captionedCheck(QStringLiteral("ChkBoxLinksDHT_Setup"),
                               QStringLiteral("LabelLinksDHT_Setup"),
                               QStringLiteral("Find peers through DHT"), kLeft + kIndent, 400);
    // captionedCheck hands back only the check box, so its caption is found by object name, to be
    // retexted and resized later.
    dhtCaption_ = rows.page()->findChild<QLabel*>(QStringLiteral("LabelLinksDHT_Setup"));
    rows.next();
    timeoutCaption_ = rows.caption(QStringLiteral("LabelLinksTimeout_Setup"),
                                   QStringLiteral("Give up after (seconds):"), kLeft + kIndent);
    timeout_ = rows.field<QSpinBox>(QStringLiteral("EditLinksTimeout_Setup"), kTimeoutWidth);
    timeout_->setRange(kMinTimeout, kMaxTimeout);
    // The buddy makes the caption's mnemonic move the focus to the spin box.
    timeoutCaption_->setBuddy(timeout_);
    rows.next();
    portCaption_ = rows.caption(QStringLiteral("LabelLinksPort_Setup"),
                                QStringLiteral("Listening port (0 = random):"), kLeft + kIndent);
    port_ = rows.field<QSpinBox>(QStringLiteral("EditLinksPort_Setup"), kPortWidth);
    // The whole port range; per the caption, 0 means a random port.
    port_->setRange(0, 65535);
    portCaption_->setBuddy(port_);
    rows.next();
    // Fills the fields with Values' defaults until the caller sets the stored ones.
    setValues(Values{});
}

void LinkSettingsRows::setValues(const Values& values) {
    dht_->setChecked(values.useDht);
    timeout_->setValue(values.timeoutSeconds);
    port_->setValue(values.listenPort);
}

LinkSettingsRows::Values LinkSettingsRows::values() const {
    // Built in the order of Values' fields: useDht, timeoutSeconds, listenPort.
    return {dht_->isChecked(), timeout_->value(), port_->value()};
}

namespace {

// A spin box takes the focus in its typing part, which a buddy caption does not name.
void nameForScreenReaders(QSpinBox* field, QString caption) {
    // caption is taken by value, so stripping the '&' mnemonic markers ("&Port" becomes "Port")
    // leaves the label's own text alone.
    const QString name = caption.remove(QLatin1Char('&'));
    field->setAccessibleName(name);
    // The typing part is the spin box's QLineEdit child; it also gets the name because it is what
    // takes the focus.
    if (auto* typing = field->findChild<QLineEdit*>())
        typing->setAccessibleName(name);
}

}  // namespace

void LinkSettingsRows::applyTexts(const ClientTexts& texts) {
    title_->setText(texts[Ct::SetupLinksTitle]);
    dhtCaption_->setText(texts[Ct::SetupLinksDht]);
    timeoutCaption_->setText(texts[Ct::SetupLinksTimeout]);
    portCaption_->setText(texts[Ct::SetupLinksPort]);
    nameForScreenReaders(timeout_, timeoutCaption_->text());
    nameForScreenReaders(port_, portCaption_->text());
    layoutForTexts();
}

void LinkSettingsRows::layoutForTexts() {
    // The fields share one column right of the longer caption.
    const int right = port_->parentWidget()->width() - kLeft;
    // Example: both captions at x = 32, 150 and 170 px wide, gap 6: column = max(kSetupFieldLeft,
    // 188, 208), which is 208 unless kSetupFieldLeft is larger.
    const int column =
        std::max({kSetupFieldLeft, timeoutCaption_->x() + textWidth(timeoutCaption_) + kGap,
                  portCaption_->x() + textWidth(portCaption_) + kGap});
    for (QLabel* caption : {timeoutCaption_, portCaption_})
        caption->resize(column - kGap - caption->x(), caption->height());
    timeout_->move(column, timeout_->y());
    port_->move(column, port_->y());
    for (QLabel* l : {title_, dhtCaption_})
        l->resize(std::max(40, std::min(textWidth(l), right - l->x())), l->height());
}

}  // namespace fv::ui
