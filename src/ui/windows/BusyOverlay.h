// The busy overlay shown while the wizard detects the router: a dark panel with a spinning
// picture and "connecting..." that closes itself once the detection ends, or gives up after
// 61 ticks of Timer_CheckItOut.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/setup/BusyOverlayTicker.h"
#include "i18n/MessageTexts.h"
#include "platform/Timer.h"

class QLabel;
class QTimer;

namespace fv::ui {

class BusyOverlay : public QWidget {
    Q_OBJECT

  public:
    // mainWindow is disabled while the overlay shows. timer: Timer_CheckItOut (a Qt timer
    // when null).
    explicit BusyOverlay(QWidget* mainWindow, std::unique_ptr<Timer> timer = nullptr);
    ~BusyOverlay() override;

    // The detection flow clears this when it ends.
    void setRunning(bool running) { ticker_.setRunning(running); }
    // The detection ended: the overlay closes at once, before the wizard shows the page the
    // detection led to (not at its next tick, a second later over that page).
    void end();
    bool running() const { return ticker_.running(); }
    QLabel* label() const { return label_; }
    Timer& timer() { return *timer_; }
    // The language's words ("connecting"), read when the overlay shows.
    void setTexts(const MessageTexts& texts) { texts_ = texts; }

  signals:
    // 61 ticks without an end: the wizard goes back to its address page.
    void gaveUp();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onTick();
    void finish();
    void fitText();

    QWidget* mainWindow_;
    std::unique_ptr<Timer> timer_;
    MessageTexts texts_ = MessageTexts::english();
    BusyOverlayTicker ticker_{texts_};
    QLabel* label_;
    QTimer* spin_;
    int angle_ = 0;
};

}  // namespace fv::ui
