// The settings of fetching magnet links on this PC, at the foot of the BitTorrent page: DHT on
// or off, how long to look for peers, the listening port (0: a random one). They belong to
// this PC, not to the router, so they live apart from the page's router fields and are
// stored when the page's OK or Apply is pressed.
#pragma once

#include <QObject>

#include "i18n/ClientTexts.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace fv::ui {

class Rows;

class LinkSettingsRows final : public QObject {
    Q_OBJECT

  public:
    struct Values {
        bool useDht = true;
        int timeoutSeconds = 120;
        int listenPort = 0;
        bool operator==(const Values&) const = default;
    };
    static constexpr int kMinTimeout = 10;
    static constexpr int kMaxTimeout = 3600;

    // Two rows from where rows stand.
    explicit LinkSettingsRows(Rows& rows);

    void setValues(const Values& values);
    Values values() const;
    void applyTexts(const ClientTexts& texts);
    // Captions as wide as their language needs; the fields follow them.
    void layoutForTexts();

  private:
    QLabel* title_ = nullptr;
    QCheckBox* dht_ = nullptr;
    QLabel* dhtCaption_ = nullptr;
    QLabel* timeoutCaption_ = nullptr;
    QSpinBox* timeout_ = nullptr;
    QLabel* portCaption_ = nullptr;
    QSpinBox* port_ = nullptr;
};

}  // namespace fv::ui
