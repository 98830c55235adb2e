// The upload row of the main window's status card: the status line and, in its place while
// the queue is halted, the failure line with Retry and Delete after it; the count-down of the
// next send at the row's right end. All of it stays left of the speed plot, so neither covers
// the other, except a failure too long for that room (other languages): it takes the plot's
// room while it shows. A line too long even so ends in an ellipsis and is read whole from its
// tool tip.
#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

namespace fv::ui {

class UploadStatusRow final : public QObject {
  public:
    static constexpr int kCountdownWidth = 52;
    static constexpr int kGap = 6;
    // A button's width while a language's caption is written into it: wide enough that
    // fitting the caption never cuts it. The layout then gives it the width it needs.
    static constexpr int kCaptionRoom = 200;

    // The three labels exist already; the row makes the two buttons (hidden) beside them.
    UploadStatusRow(QLabel* status, QLabel* failure, QLabel* countdown);

    // Lays the row out between the labels' left edge and right (exclusive: the plot's left),
    // on their line; cardRight bounds a failure that needs the plot's room. Again whenever
    // the width or a caption changes.
    void layout(int right, int cardRight);
    // After a new failure text or caption, within the last edges.
    void relayout();
    // Before a language's captions are written (then relayout()).
    void widenForCaptions();
    // The failure line and its buttons reach into the plot's room.
    bool failureTakesPlotRoom() const;

  private:
    QPushButton* makeButton(const char* name, const char* caption, QWidget* parent);

    QLabel* status_;
    QLabel* failure_;
    QLabel* countdown_;
    QPushButton* retry_;
    QPushButton* delete_;
    int right_ = 0;
    int cardRight_ = 0;
};

}  // namespace fv::ui
