// The update window's controls as the update logic and the window both name them.
#pragma once

namespace fv::update_names {

inline constexpr const char* kNowVersionValue = "Lab_NowVersionValue_Update";
inline constexpr const char* kNewVersionValue = "Lab_NewVersionValue_Update";
inline constexpr const char* kReleaseNote = "Memo_ReleaseNote_Update";
inline constexpr const char* kUpdateMessage = "Lab_UpdateMsg_Update";
inline constexpr const char* kProgressLabel = "Lab_Progress_Update";
inline constexpr const char* kProgressBar = "ProgressBar_Update";
inline constexpr const char* kUpdateButton = "lab_ErrorMsg_OK_Text_update";
inline constexpr const char* kCancelButton = "lab_ErrorMsg_Cancel_Text_update";
inline constexpr const char* kCloseImage = "Img_Close_Update";

// Every name above that is a control of the window: the form accepts these and no other,
// and the window has a widget for each.
inline constexpr const char* kAll[] = {kCancelButton,    kCloseImage,   kNewVersionValue,
                                       kNowVersionValue, kProgressBar,  kProgressLabel,
                                       kReleaseNote,     kUpdateButton, kUpdateMessage};

}  // namespace fv::update_names
