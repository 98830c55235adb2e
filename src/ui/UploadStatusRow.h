// The upload row of the main window's status card: the status line and, in its place while
// the queue is halted, the failure line with Retry and Delete after it; the count-down of the
// next send at the row's right end. Everything stays left of the speed plot, so neither
// covers the other: a line too long for what is left ends in an ellipsis and is read whole
// from its tool tip.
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

    // The three labels exist already; the row makes the two buttons (hidden) beside them.
    UploadStatusRow(QLabel* status, QLabel* failure, QLabel* countdown);

    QPushButton* retryButton() const { return retry_; }
    QPushButton* deleteButton() const { return delete_; }

    // Lays the row out between the labels' left edge and right (exclusive), on their line;
    // again whenever the width or a caption changes.
    void layout(int right);
    // After a new failure text or caption, within the last right edge.
    void relayout();

  private:
    QPushButton* makeButton(const char* name, const char* caption, QWidget* parent);

    QLabel* status_;
    QLabel* failure_;
    QLabel* countdown_;
    QPushButton* retry_;
    QPushButton* delete_;
    int right_ = 0;
};

}  // namespace fv::ui
