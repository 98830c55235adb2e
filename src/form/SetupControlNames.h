// Object names of the setup area's controls that the login, the connection test and the
// probe read or write. The setup windows bind widgets under the same names.
#pragma once

namespace fv::setup_names {

// The page showing: the objectName of the visible tab sheet is this control's text.
inline constexpr const char* kPageShowing = "PageControl_Setup";
// The control holding the keyboard focus: its objectName is this control's text.
inline constexpr const char* kActiveControl = "ActiveControl_Setup";
// The wizard's pages on the page control.
inline constexpr const char* kWizardWelcomeSheet = "tabSheetSetupWizard0";
// inline constexpr gives each of these pointers one definition shared by every file that includes
// the header. They point at string literals, so an object name must be compared by content
// (strcmp, or a QString built from it), not by pointer ==. The SetupWizard0 to SetupWizard3 parts
// in the step controls' names match these sheets, e.g. kWizardDdnsName ends in SetupWizard1, as
// this sheet's name ends in 1.
inline constexpr const char* kWizardAddressSheet = "tabSheetSetupWizard1";
// While the account step shows, kPageShowing's text equals "tabSheetSetupWizard2". The controls
// whose names carry SetupWizard2 belong with this sheet by name, e.g. kWizardAuthMethod and
// kRadioBtnGeneralWizard2.
inline constexpr const char* kWizardAccountSheet = "tabSheetSetupWizard2";
// No control name in this header carries a SetupWizard3 part, so this sheet has no named control
// of its own here.
inline constexpr const char* kWizardDoneSheet = "tabSheetSetupWizard3";

// Connection page.
inline constexpr const char* kUserName = "EditFVUs_Setup";
// A separate object name from the account step's kWizardPassword, so the two are separate widgets
// and can hold different text at the same time. kChkBoxPw and kLabelPw share its Pw name part.
inline constexpr const char* kPassword = "EditFVPs_Setup";
// kEditFVPort2 and kComboBoxFVPort share its FVPort part. kComboBoxFVPort is in kWithoutWidget, so
// the port list that detection fills is kept only by the form, while this field has a widget.
inline constexpr const char* kPort = "EditFVPort_Setup";
// Radio button paired with kRemote. kLabelLocal and kLabelRemote carry the matching name parts,
// and the address step repeats the pair as kRadioBtnWizard1Local and kWizardRemote.
inline constexpr const char* kLocal = "RadioBtnLocal_Setup";
inline constexpr const char* kRemote = "RadioBtnRemote_Setup";
// kEditLocalIP holds the local address as plain text beside this list. Because it is in
// kWithoutWidget, only the form holds that text. The wizard's own list is kComboBoxLocalIPWizard1.
inline constexpr const char* kLocalAddressList = "ComboBoxLocalIP_Setup";
// itemIndex 1 of kDdnsChoice selects this field. The wizard's counterpart is kWizardOtherAddress.
inline constexpr const char* kOtherAddress = "EditOthersIP_Setup";
// Holds the name without its domain, because kDdnsDomainSuffix is appended to it. The wizard's
// counterpart is kWizardDdnsName.
inline constexpr const char* kDdnsName = "EditDDNSKova_Setup";
// Worked example: with itemIndex 0 and "home" typed into kDdnsName, the address is "home" followed
// by kDdnsDomainSuffix. With itemIndex 1, kOtherAddress's text is used instead.
inline constexpr const char* kDdnsChoice = "RaGpDDNSAddress_Setup";  // itemIndex 0 name, 1 other
// kDetectMessage is a separate label for detection, so the test's message and the detection's
// message each have a place of their own.
inline constexpr const char* kTestMessage = "LabelTestMsg_Setup";
inline constexpr const char* kServiceEnable = "RadioBtnFVEnable_Setup";
inline constexpr const char* kServiceDisable = "RadioBtnFVDisable_Setup";
// The controls whose object names start with Btn are this one, kDetectButton, kWizardAutoDetect
// and kWizardButton. The other buttons here are text labels or panels, e.g. kOkButton.
inline constexpr const char* kTestButton = "BtnTest_Setup";
// The address step has its own detect button, kWizardAutoDetect, with the labels
// kWizardDetectMessage and kWizardDetectFailure.
inline constexpr const char* kDetectButton = "BtnDetect_Setup";
// The OK caption is a separate label, kOkButton. Likewise the apply caption is kApplyCaption, and
// kApplySent is a further label of the apply group by name.
inline constexpr const char* kOkPanel = "panel_Setup_OK";
inline constexpr const char* kApplyPanel = "panel_Setup_Apply";
// Each tab panel matches a sheet by name, e.g. kBitTorrentTab goes with kBitTorrentSheet. While
// that page shows, kPageShowing's text holds the sheet's name, not the panel's.
inline constexpr const char* kBitTorrentTab = "panel_Setup_tabSheetBitTorrent";
inline constexpr const char* kNzbTab = "panel_Setup_tabSheetNZB";
inline constexpr const char* kAboutTab = "panel_Setup_tabSheetAbout";

// Buttons of the setup area used by the wizard.
inline constexpr const char* kOkButton = "lab_Setup_OK_Text";
// kPreviousCaption, kSkipCaption and kAutoSearchCaption are further captions of the same lab_Setup
// kind.
inline constexpr const char* kFinishButton = "lab_Setup_Go_Text";
inline constexpr const char* kNextButton = "lab_Setup_Next_Text";
inline constexpr const char* kApplyCaption = "lab_Setup_Apply_Text";
inline constexpr const char* kPreviousCaption = "lab_Setup_Previous_Text";
// Its caption is kSkipCaption, listed with the further controls below.
inline constexpr const char* kSkipPanel = "panel_Setup_Skip";

// Wizard, address step.
inline constexpr const char* kWizardRemote = "RadioBtn_SetupWizard1_Remote";
// Together with kRadioBtnWizard1RemoteRemote1 this is the wizard's form of kDdnsChoice: this one
// goes with kWizardDdnsName, the other with kWizardOtherAddress. kLabWizard1RadioTitleRemote0 and
// kLabWizard1RadioTitleRemote1 carry the same suffixes.
inline constexpr const char* kWizardRemoteByName = "RadioBtn_SetupWizard1_Remote_Remote0";
// Also holds the name without its domain: kDdnsDomainSuffix is appended to it just as to
// kDdnsName.
inline constexpr const char* kWizardDdnsName = "EditDDNSKova_SetupWizard1";
inline constexpr const char* kWizardOtherAddress = "EditOthersIP_SetupWizard1";
// Unlike kEditLocalIP on the connection page, this name is not in kWithoutWidget, so the window
// has a widget for it.
inline constexpr const char* kWizardLocalAddress = "EditLocalIP_SetupWizard1";
// kWizardDetectMessage and kWizardDetectFailure are its labels by name. They are separate from
// kWizardAddressFailure, the step's own failure label.
inline constexpr const char* kWizardAutoDetect = "Btn_AutoDetec_SetupWizard1";

// Wizard, account step.
inline constexpr const char* kWizardUserName = "EditFVUs_SetupWizard2";
// A widget separate from kPassword on the connection page.
inline constexpr const char* kWizardPassword = "EditFVPs_SetupWizard2";
// How the utility library reaches the router: "http" (port 80) or "https" (this port).
inline constexpr const char* kWizardAuthMethod = "ComboBox_AuthMethod_SetupWizard2";
// Only counts when kWizardAuthMethod says "https"; with "http", port 80 is used. The connection
// page has the same pair as kComboBoxAuthMethod and kEditAuthPort.
inline constexpr const char* kWizardAuthPort = "Edit_AuthPort_SetupWizard2";
// kWizardFailure1 and kWizardFailure2 are two separate labels on the account step, and both are in
// kAll.
inline constexpr const char* kWizardFailure1 = "LabelUPTestFailMsg_SetupWizard2";
inline constexpr const char* kWizardFailure2 = "LabelUPTestFailMsg2_SetupWizard2";

// The maker's dynamic-DNS domain, appended to a DDNS name (configuration of this build).
inline constexpr const char* kDdnsDomainSuffix = ".kovaddns.net";

// Further controls the logic reads or writes, under their object names.
inline constexpr const char* kWizardButton = "Btn_SetupWizard_Setup";
// kChkBoxAssBt and kChkBoxAssNZB are the settings file's file-type options. Both are in
// kWithoutWidget, so no page shows them and only the form keeps their state.
inline constexpr const char* kChkBoxAssBt = "ChkBoxAssBt_Setup";
inline constexpr const char* kChkBoxAssNZB = "ChkBoxAssNZB_Setup";
// Shares its name part with kEditBTMaxDL, as kChkBoxBTULSp does with kEditBTMaxUL.
// kLabelBTMaxDLUnit and kLabelBTMaxULUnit go with those fields by name as well.
inline constexpr const char* kChkBoxBTDLSp = "ChkBoxBTDLSp_Setup";
inline constexpr const char* kChkBoxBTULSp = "ChkBoxBTULSp_Setup";
inline constexpr const char* kChkBoxDHT = "ChkBoxDHT_Setup";
// kLabStatusIPBitTorrentDefaultPortTitle shares its defaultPort part and is in this window's kAll,
// although its name starts with lab_Status.
inline constexpr const char* kChkBoxDefaultPort = "ChkBoxDefaultPort_Setup";
inline constexpr const char* kChkBoxNZBDLSp = "ChkBoxNZBDLSp_Setup";
inline constexpr const char* kChkBoxNZBSSL = "ChkBoxNZBSSL_Setup";
inline constexpr const char* kChkBoxPEX = "ChkBoxPEX_Setup";
inline constexpr const char* kChkBoxPw = "ChkBoxPw_Setup";
// kCheckVersionLink carries the same CheckVersion part and the same _About ending.
inline constexpr const char* kCheckVersionAtStart = "ChkBox_ChkVerAtStart_About";
// kWizardAgreementHint, kLabWizard0Terms and kLabWizard0Privacy are labels of the welcome step,
// judged by their SetupWizard0 part.
inline constexpr const char* kWizardAgreement = "ChkBox_SetupWizard0";
inline constexpr const char* kComboBoxBTEncry = "ComboBoxBTEncry_Setup";
// In kWithoutWidget, so only the form keeps the items that detection fills. The wizard's list,
// kComboBoxFVPortWizard1, has a widget.
inline constexpr const char* kComboBoxFVPort = "ComboBoxFVPort_Setup";
inline constexpr const char* kComboBoxFVPortWizard1 = "ComboBoxFVPort_SetupWizard1";
inline constexpr const char* kComboBoxLocalIPWizard1 = "ComboBoxLocalIP_SetupWizard1";
inline constexpr const char* kComboBoxAuthMethod = "ComboBox_AuthMethod_Setup";
// kRefreshChange and kRefreshTitle share its name part.
inline constexpr const char* kRefreshInterval = "EditAufresh_Setup";
inline constexpr const char* kEditBTMaxDL = "EditBTMaxDL_Setup";
inline constexpr const char* kEditBTMaxUL = "EditBTMaxUL_Setup";
inline constexpr const char* kEditFVPort2 = "EditFVPort2_Setup";
// kEditFVPortWizard1 and kEditFVPort2Wizard1 repeat kPort and kEditFVPort2 on the address step
// under their own names, so each pair is two widgets.
inline constexpr const char* kEditFVPort2Wizard1 = "EditFVPort2_SetupWizard1";
inline constexpr const char* kEditFVPortWizard1 = "EditFVPort_SetupWizard1";
inline constexpr const char* kEditInPort = "EditInPort_Setup";
// In kWithoutWidget, so no widget exists for it and only the form holds the value.
inline constexpr const char* kEditLocalIP = "EditLocalIP_Setup";
inline constexpr const char* kEditMaxCon = "EditMaxCon_Setup";
inline constexpr const char* kEditMaxPeer = "EditMaxPeer_Setup";
inline constexpr const char* kEditNZBConNum = "EditNZBConNum_Setup";
inline constexpr const char* kEditNZBMaxDL = "EditNZBMaxDL_Setup";
inline constexpr const char* kEditUSENETConfPs = "EditUSENETConfPs_Setup";
// kEditUSENETServer, kEditUSENETPort, kEditUSENETUs, kEditUSENETPs and kEditUSENETConfPs share the
// USENET part. kChkBoxNZBSSL and kNzbMessage share the NZB part.
inline constexpr const char* kEditUSENETPort = "EditUSENETPort_Setup";
inline constexpr const char* kEditUSENETPs = "EditUSENETPs_Setup";
inline constexpr const char* kEditUSENETServer = "EditUSENETServer_Setup";
inline constexpr const char* kEditUSENETUs = "EditUSENETUs_Setup";
inline constexpr const char* kEditAuthPort = "Edit_AuthPort_Setup";
inline constexpr const char* kCheckVersionLink = "Lab_CheckVersion_About";
inline constexpr const char* kWizardAgreementHint = "Lab_SetupWizard0_AgreeHint";
inline constexpr const char* kLabWizard0Dec3 = "Lab_SetupWizard0_Dec3";
inline constexpr const char* kLabWizard0Dec5 = "Lab_SetupWizard0_Dec5";
inline constexpr const char* kLabWizard0Privacy = "Lab_SetupWizard0_Privacy";
inline constexpr const char* kLabWizard0Terms = "Lab_SetupWizard0_Terms";
inline constexpr const char* kWizardAddressText = "Lab_SetupWizard1_Dec0";
// Separate from kWizardDetectFailure, which goes with the address step's detection.
inline constexpr const char* kWizardAddressFailure = "Lab_SetupWizard1_Dec2";
inline constexpr const char* kWizardDetectFailure = "Lab_SetupWizard1_Detect2_Dec0";
inline constexpr const char* kWizardDetectMessage = "Lab_SetupWizard1_Detect_Dec0";
inline constexpr const char* kLabWizard1RadioTitleRemote0 = "Lab_SetupWizard1_radioTitle_Remote0";
inline constexpr const char* kLabWizard1RadioTitleRemote1 = "Lab_SetupWizard1_radioTitle_Remote1";
inline constexpr const char* kWizardNoAccount = "Lab_SetupWizard2_NoAccount";
// A label of the apply group by name, beside kApplyPanel and kApplyCaption.
inline constexpr const char* kApplySent = "Lab_Setup_Apply_Send";
inline constexpr const char* kRefreshTitle = "LabelAufreshTitle_Setup";
inline constexpr const char* kLabelBTMaxDLUnit = "LabelBTMaxDLUnit_Setup";
inline constexpr const char* kLabelBTMaxULUnit = "LabelBTMaxULUnit_Setup";
// The wizard's counterpart is kWizardDetectMessage.
inline constexpr const char* kDetectMessage = "LabelFVDetectMsg_Setup";
inline constexpr const char* kLabelLocal = "LabelLocal_Setup";
inline constexpr const char* kNzbMessage = "LabelNZBErrMag_Setup";
inline constexpr const char* kLabelNZBMaxDLUnit = "LabelNZBMaxDLUnit_Setup";
inline constexpr const char* kLabelPw = "LabelPw_Setup";
inline constexpr const char* kLabelRemote = "LabelRemote_Setup";
// kRadioBtnAdvancedWizard2 and kRadioBtnGeneralWizard2 form a radio pair on the account step.
// kPanelWizard2Advanced is the panel sharing the Advanced part.
inline constexpr const char* kRadioBtnAdvancedWizard2 = "RadioBtnAdvanced_SetupWizard2";
inline constexpr const char* kRadioBtnGeneralWizard2 = "RadioBtnGeneral_SetupWizard2";
inline constexpr const char* kRadioBtnWizard1Local = "RadioBtn_SetupWizard1_Local";
inline constexpr const char* kRadioBtnWizard1RemoteRemote1 = "RadioBtn_SetupWizard1_Remote_Remote1";
inline constexpr const char* kRefreshChange = "SpBtnAufreshSec_Setup";
inline constexpr const char* kAutoSearchCaption = "lab_Setup_AutoSearch_Text";
inline constexpr const char* kSkipCaption = "lab_Setup_Skip_Text";
// The one name here split over two lines. kAll below holds every name in this header except
// kDdnsDomainSuffix, which is a domain rather than a control.
inline constexpr const char* kLabStatusIPBitTorrentDefaultPortTitle =
    "lab_Status_IP_Setup_BitTorrent_defaultPort_Title";
inline constexpr const char* kPanelWizard2Advanced = "panel_SetupWizard2_Advanced";
inline constexpr const char* kConnectionTab = "panel_Setup_tabSheetConnection";
// The setup pages are numbered 1 to 4 in the order connection, BitTorrent, NZB, About.
// kConnectionTab is the tab panel that goes with this sheet.
inline constexpr const char* kConnectionSheet = "tabSheetSetupPage1";
inline constexpr const char* kBitTorrentSheet = "tabSheetSetupPage2";
inline constexpr const char* kNzbSheet = "tabSheetSetupPage3";
// kPageShowing's text equals one of these four sheet names, or one of the four wizard sheet names,
// when that sheet is visible. kAll lists the names sorted by constant name, from kAboutSheet to
// kWizardWelcomeSheet.
inline constexpr const char* kAboutSheet = "tabSheetSetupPage4";

// Every name above that is a control of the window: the form accepts these and no other,
// and the window has a widget for each but those below.
inline constexpr const char* kAll[] = {kAboutSheet,
                                       kAboutTab,
                                       kActiveControl,
                                       kApplyCaption,
                                       kApplyPanel,
                                       kApplySent,
                                       kAutoSearchCaption,
                                       kBitTorrentSheet,
                                       kBitTorrentTab,
                                       kCheckVersionAtStart,
                                       kCheckVersionLink,
                                       kChkBoxAssBt,
                                       kChkBoxAssNZB,
                                       kChkBoxBTDLSp,
                                       kChkBoxBTULSp,
                                       kChkBoxDHT,
                                       kChkBoxDefaultPort,
                                       kChkBoxNZBDLSp,
                                       kChkBoxNZBSSL,
                                       kChkBoxPEX,
                                       kChkBoxPw,
                                       kComboBoxAuthMethod,
                                       kComboBoxBTEncry,
                                       kComboBoxFVPort,
                                       kComboBoxFVPortWizard1,
                                       kComboBoxLocalIPWizard1,
                                       kConnectionSheet,
                                       kConnectionTab,
                                       kDdnsChoice,
                                       kDdnsName,
                                       kDetectButton,
                                       kDetectMessage,
                                       kEditAuthPort,
                                       kEditBTMaxDL,
                                       kEditBTMaxUL,
                                       kEditFVPort2,
                                       kEditFVPort2Wizard1,
                                       kEditFVPortWizard1,
                                       kEditInPort,
                                       kEditLocalIP,
                                       kEditMaxCon,
                                       kEditMaxPeer,
                                       kEditNZBConNum,
                                       kEditNZBMaxDL,
                                       kEditUSENETConfPs,
                                       kEditUSENETPort,
                                       kEditUSENETPs,
                                       kEditUSENETServer,
                                       kEditUSENETUs,
                                       kFinishButton,
                                       kLabStatusIPBitTorrentDefaultPortTitle,
                                       kLabWizard0Dec3,
                                       kLabWizard0Dec5,
                                       kLabWizard0Privacy,
                                       kLabWizard0Terms,
                                       kLabWizard1RadioTitleRemote0,
                                       kLabWizard1RadioTitleRemote1,
                                       kLabelBTMaxDLUnit,
                                       kLabelBTMaxULUnit,
                                       kLabelLocal,
                                       kLabelNZBMaxDLUnit,
                                       kLabelPw,
                                       kLabelRemote,
                                       kLocal,
                                       kLocalAddressList,
                                       kNextButton,
                                       kNzbMessage,
                                       kNzbSheet,
                                       kNzbTab,
                                       kOkButton,
                                       kOkPanel,
                                       kOtherAddress,
                                       kPageShowing,
                                       kPanelWizard2Advanced,
                                       kPassword,
                                       kPort,
                                       kPreviousCaption,
                                       kRadioBtnAdvancedWizard2,
                                       kRadioBtnGeneralWizard2,
                                       kRadioBtnWizard1Local,
                                       kRadioBtnWizard1RemoteRemote1,
                                       kRefreshChange,
                                       kRefreshInterval,
                                       kRefreshTitle,
                                       kRemote,
                                       kServiceDisable,
                                       kServiceEnable,
                                       kSkipCaption,
                                       kSkipPanel,
                                       kTestButton,
                                       kTestMessage,
                                       kUserName,
                                       kWizardAccountSheet,
                                       kWizardAddressFailure,
                                       kWizardAddressSheet,
                                       kWizardAddressText,
                                       kWizardAgreement,
                                       kWizardAgreementHint,
                                       kWizardAuthMethod,
                                       kWizardAuthPort,
                                       kWizardAutoDetect,
                                       kWizardButton,
                                       kWizardDdnsName,
                                       kWizardDetectFailure,
                                       kWizardDetectMessage,
                                       kWizardDoneSheet,
                                       kWizardFailure1,
                                       kWizardFailure2,
                                       kWizardLocalAddress,
                                       kWizardNoAccount,
                                       kWizardOtherAddress,
                                       kWizardPassword,
                                       kWizardRemote,
                                       kWizardRemoteByName,
                                       kWizardUserName,
                                       kWizardWelcomeSheet};
// Names the form keeps without a widget of their own: where the focus goes, the settings
// file's file-type options (no page shows them), the port list the detection fills and the
// local address as a plain text beside the address list.
inline constexpr const char* kWithoutWidget[] = {kActiveControl, kChkBoxAssBt, kChkBoxAssNZB,
                                                 kComboBoxFVPort, kEditLocalIP};

}  // namespace fv::setup_names
