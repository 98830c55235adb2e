// Fits a caption into its control after a language changed it, never by shrinking its type:
// a text wider than its label wraps at word boundaries where the label has room for more
// lines. The windows make room for their texts (wider buttons, captions and fields moved
// aside) before they fit them; only a text that still does not fit is cut with an ellipsis,
// its whole text kept in the hint, so no caption ends in half a glyph at the control's edge.
#pragma once

class QWidget;

namespace fv::ui {

class TextFitter {
  public:
    static void fit(QWidget* control);
    // Whether the control's caption shows whole (wrapped lines included) or ends in an
    // ellipsis; false when some of it falls outside the control.
    static bool fits(const QWidget* control);
};

}  // namespace fv::ui
