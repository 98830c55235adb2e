// Object names of the main window's controls that the logic below the windows writes (the
// refresh cycle, the task commands, the upload queue). The main window's widgets carry the
// same names, so the form-state model and the window meet on them.
#pragma once

namespace fv::main_names {

// Connection status card.
inline constexpr const char* kConnectStatus = "Lab_ConnectStatus_Main";
inline constexpr const char* kOnlinePicture = "Img_Connected_Main";
inline constexpr const char* kOfflinePicture = "Img_DisConnected_Main";
inline constexpr const char* kFetchFailure = "LabGetFVInfoStatus_Main";
inline constexpr const char* kCommandSent = "LabCmdSendMsg_Main";

// Upload status lines.
inline constexpr const char* kUploadStatus = "LabTaskStatus_Context_Main";
inline constexpr const char* kUploadFailure = "LabTaskStatus_LinkContext_Main";
inline constexpr const char* kUploadCountdown = "LabelCountDown_Main";
// Beside the failure line while the queue is halted: Retry sends the file again, Delete
// takes it out of the queue.
inline constexpr const char* kRetryButton = "BtnUploadBt_Main";
inline constexpr const char* kDeleteButton = "BtnDelete_Main";

// Command buttons.
inline constexpr const char* kAddButton = "BtnAdd_Main";
inline constexpr const char* kRemoveButton = "BtnFVPageRemove_Main";
inline constexpr const char* kPauseButton = "BtnFVPagePause_Main";
inline constexpr const char* kResumeButton = "BtnFVPageResume_Main";
inline constexpr const char* kPauseAllButton = "BtnFVPagePauseAll_Main";
inline constexpr const char* kResumeAllButton = "BtnFVPageResumeAll_Main";
inline constexpr const char* kClearButton = "BtnFVPageClear_Main";
inline constexpr const char* kSetupButton = "BtnSetup_Main";

// Further controls the logic reads or writes, under their object names.
inline constexpr const char* kConnectStatusTitle = "Lab_ConnectStatusTitle_Main";
inline constexpr const char* kLabFVPageInfoLVTitleDLSpeed = "lab_FVPageInfoLVTitleDLSpeed";
inline constexpr const char* kLabFVPageInfoLVTitleName = "lab_FVPageInfoLVTitleName";
inline constexpr const char* kLabFVPageInfoLVTitleProgress = "lab_FVPageInfoLVTitleProgress";
inline constexpr const char* kLabFVPageInfoLVTitleSize = "lab_FVPageInfoLVTitleSize";
inline constexpr const char* kLabFVPageInfoLVTitleStatus = "lab_FVPageInfoLVTitleStatus";
inline constexpr const char* kLabFVPageInfoLVTitleTimeLeft = "lab_FVPageInfoLVTitleTimeLeft";
inline constexpr const char* kLabFVPageInfoLVTitleType = "lab_FVPageInfoLVTitleType";
inline constexpr const char* kLabFVPageInfoLVTitleUpSpeed = "lab_FVPageInfoLVTitleUpSpeed";

// Every name above that is a control of the window: the form accepts these and no other,
// and the window has a widget for each.
inline constexpr const char* kAll[] = {kAddButton,
                                       kClearButton,
                                       kCommandSent,
                                       kConnectStatus,
                                       kConnectStatusTitle,
                                       kDeleteButton,
                                       kFetchFailure,
                                       kLabFVPageInfoLVTitleDLSpeed,
                                       kLabFVPageInfoLVTitleName,
                                       kLabFVPageInfoLVTitleProgress,
                                       kLabFVPageInfoLVTitleSize,
                                       kLabFVPageInfoLVTitleStatus,
                                       kLabFVPageInfoLVTitleTimeLeft,
                                       kLabFVPageInfoLVTitleType,
                                       kLabFVPageInfoLVTitleUpSpeed,
                                       kOfflinePicture,
                                       kOnlinePicture,
                                       kPauseAllButton,
                                       kPauseButton,
                                       kRemoveButton,
                                       kResumeAllButton,
                                       kResumeButton,
                                       kRetryButton,
                                       kSetupButton,
                                       kUploadCountdown,
                                       kUploadFailure,
                                       kUploadStatus};

}  // namespace fv::main_names
