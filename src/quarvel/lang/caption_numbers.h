#pragma once

// The message-table entries Quarvel's code shows by number (the caption lists of ApplyLanguage keep
// theirs beside the control names). One place, so a reader sees what an entry says.
namespace quarvel::caption {

inline constexpr int kNetworkAddress = 28;        // the settings page's labels and boxes, 28 to 39
inline constexpr int kPeriodicOutput = 29;
inline constexpr int kInterval = 30;
inline constexpr int kAveraging = 31;
inline constexpr int kAveragingTime = 32;
inline constexpr int kDataBits = 33;
inline constexpr int kAdditionalSettings = 35;     // the title of gbSecondRef
inline constexpr int kTextFormat = 36;
inline constexpr int kFrequencyOutput = 37;
inline constexpr int kNetworkMode = 38;
inline constexpr int kUartSpeed = 39;
inline constexpr int kScaleStart = 63;            // "Starting scale", the scale-stretching page's groups
inline constexpr int kScaleEnd = 69;              // "End of scale"
inline constexpr int kWorkingMode = 71;           // "On. Working mode", the scale-stretching check box
inline constexpr int kPortAssignment = 72;         // "Destination ports"
inline constexpr int kInclinometerOutput = 73;     // "On. output mode inclinometer"
inline constexpr int kFmsLowerValue = 75;         // the KW scale-stretching page, 75 to 84
inline constexpr int kUpperLimitMode = 76;
inline constexpr int kFmsTopValue = 78;
inline constexpr int kAutomaticUpperLimit = 79;
inline constexpr int kHubMode = 84;
inline constexpr int kInclinometer = 86;           // "Inclinometer", the KW engineering view's page
inline constexpr int kDelete = 94;                 // "Delete"
inline constexpr int kEditorTitle = 96;            // "Editor language"
inline constexpr int kAutoSpeedItem = 97;          // the automatic entry of the speed list
inline constexpr int kVolumeAxisTitle = 98;        // "Volume in liters"
inline constexpr int kCodeNAxisTitle = 99;         // "Code N"
inline constexpr int kPortOpened = 100;            // "Port successfully opened"
inline constexpr int kPortNotOpened = 101;         // "Failed to open port"
inline constexpr int kPortClosed = 102;            // "Port closed"
inline constexpr int kUnknownDeviceModel = 103;    // "Unknown device model"
inline constexpr int kSecondsSuffix = 104;         // " s." after the interval and averaging items
inline constexpr int kDataClass10Bit = 105;        // "10 bit"; 106 to 108 follow for 12, 14, 16 bit
inline constexpr int kManualUpperLimit = 109;      // "Manual adjustment"; 110 the automatic one
inline constexpr int kStepMissing = 129;          // "Enter data about calibration step (in liters)"
inline constexpr int kFileNotCreated = 130;        // "It is not possible to create a calibration file"
inline constexpr int kContinueCalibration = 131;  // "The process of calibration of the sensor is unfinished, to continue?"
inline constexpr int kDeleteUnfinished = 132;     // "Delete the file with incomplete calibration"
inline constexpr int kCalibrationInvalid = 134;   // "Calibration data is invalid. ..."
inline constexpr int kPointExists = 135;          // "Point with such parameters already exists."
inline constexpr int kTurnOnStretching = 136;     // "Turn on stretching of the scale?"
inline constexpr int kParametersSaved = 138;       // "Parameters saved succesfully"
inline constexpr int kReadWriteError = 139;        // "Read / write error !!! Check the connection ..."
inline constexpr int kStartAboveEnd = 140;        // "The value of the start of scale can not be greater ..."
inline constexpr int kAddressesCoincide = 141;    // "Address inclinometer should not coincide with the address ..."
inline constexpr int kProfileNoData = 142;         // "<No Data>"; 143 to 146 name the other fixed profiles
inline constexpr int kPortsFlsHub = 148;           // "RS232-FLS, RS485-HUB"; 149 the other way round
inline constexpr int kAskSaveProtocol = 152;      // "Save calibration protocol?"
inline constexpr int kAskExportSpreadsheet = 153;  // "Export  protocol to Excel?"
inline constexpr int kPointsFull = 154;           // "The number of points has reached the maximum number"
inline constexpr int kProfileNamePrompt = 155;     // "Enter the profile name"
inline constexpr int kProfileNameIncorrect = 156;  // "Incorrect profile name"
inline constexpr int kProfileNotDeletable = 157;   // "This profile can not be deleted"
inline constexpr int kProfilesFull = 158;          // "To create a new profile, you must remove one ..."
inline constexpr int kProtocolOtherModel = 159;    // "The protocol does not match the device model"
inline constexpr int kProtocolSettingsDiffer = 160;  // "Protocol settings do not match ... configure?"
inline constexpr int kIncorrectFileName = 161;     // "Incorrect file name"
inline constexpr int kReplaceFile = 162;           // "A file with that name exists. Replace it?"
inline constexpr int kExportColumnTitles = 163;    // the four column titles 163 to 166 of a workbook
inline constexpr int kEditorList = 167;            // "List of titles"
inline constexpr int kEditorLanguage1 = 168;       // "Title Language 1"
inline constexpr int kEditorLanguage2 = 169;       // "Title Language 2"
inline constexpr int kEditorSave = 170;            // "Save", also the profile save button's name
inline constexpr int kEditorCancel = 171;          // "Cancel"
inline constexpr int kThermoComp = 172;            // "On. Temperature compensation"
inline constexpr int kBaseTemperature = 173;       // "Basic T °C"
inline constexpr int kCoefficient = 174;           // "Deviation %/°C"
inline constexpr int kAskExportText = 220;        // "Export protocol to TXT format?"

// The KM windows' table, point editor and litres-per-bit dialog.
inline constexpr int kApply = 40;                  // "Apply"
inline constexpr int kCancel = 95;                 // "Cancel"
inline constexpr int kNotCorrectable = 179;        // "Selected data is not available for correction"
inline constexpr int kEditTitle = 180;             // "Edit the data"
inline constexpr int kOutOfRange = 181;            // "This value does not match the specified range"
inline constexpr int kLitresPerBitLabel = 182;     // "Price of division Liter / bit"
inline constexpr int kLitresPerBitTitle = 183;     // "Selection of division price"
inline constexpr int kLitresPerBitFirstItem = 184; // "1 ml. / bit N code"; 185 to 188 follow
inline constexpr int kAskLitresOutput = 210;       // "Enable data transfer in liters in the N code field?"
inline constexpr int kAskDeleteAll = 213;          // "Data will be permanently deleted. ..."
inline constexpr int kTooFewPoints = 219;          // "The received data is not enough to form a calibration table."

}  // namespace quarvel::caption
