// The status card's plot of the last ten minutes: total download and upload speed as two lines
// over a time axis, with a round top and a middle line labelled in KB/s or MB/s. Drawn as
// vectors with lines on pixel centres, so it stays crisp at any display scale. Its title and
// legend are labels: the legend sits beside the title where both fit, else on a row of its
// own, and the plot takes what room is left below them.
#pragma once

#include <QWidget>
#include <array>

#include "app/tray/SpeedHistory.h"

class QLabel;

namespace fv::ui {

class SpeedPlot : public QWidget {
    Q_OBJECT

  public:
    explicit SpeedPlot(QWidget* parent = nullptr);

    // The samples to draw; the history must outlive this widget.
    void setHistory(const SpeedHistory* history);
    // A sample was added: the lines move, and the labels too when the axis's top changed.
    void samplesAdded();
    // The title and the legend words ("Down", "Up").
    void setTexts(const QString& title, const QString& down, const QString& up);
    // The axis the last paint used, for the figures' tests.
    SpeedHistory::Axis axis() const;
    // Where the lines are drawn, below the title and the legend.
    QRectF plotArea() const;

    static QColor downColour();
    static QColor upColour();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutTexts();

    const SpeedHistory* history_ = nullptr;
    QLabel* title_ = nullptr;
    // Down first, then up.
    std::array<QLabel*, 2> legend_{};
    QString fullTitle_;
    int textBottom_ = 0;
    // The axis's top the labels were last asked to show.
    double shownTopKBps_ = -1;
};

}  // namespace fv::ui
