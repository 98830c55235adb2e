// What the start-up logic needs from the main window itself. The window implements it by
// setting its controls; tests record the calls.
#pragma once

#include <QString>

namespace fv {

// The objectName of the client's own "Information" message box. Its title is translated, so
// the start-up check knows the box by this name in every language.
inline constexpr char kInformationBoxName[] = "MsgBox_Information";

class MainWindowView {
  public:
    virtual ~MainWindowView() = default;

    virtual void setWindowCaption(const QString& caption) = 0;
    // The About page's version label.
    virtual void setVersionLabel(const QString& text) = 0;
    // Lab_ConnectStatus_Main
    virtual void setConnectStatus(const QString& text) = 0;
    virtual void showOfflineIndicator() = 0;
    // Whether the client's "Information" message box is open, waiting for an answer.
    virtual bool informationBoxOpen() const = 0;
    virtual void closeWindow() = 0;
};

}  // namespace fv
