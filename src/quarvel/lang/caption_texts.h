#pragma once

#include <array>

namespace quarvel::lang {

constexpr int kCaptionCount = 222;

// The built-in texts of one message-table entry, UTF-8.
struct BuiltinCaption {
    const char* english;
    const char* russian;
    const char* ukrainian;
};

extern const std::array<BuiltinCaption, kCaptionCount> kBuiltinCaptions;

// Texts beyond the message table, whose entries are what the translation file and its editor
// know; built in for each language.
// A document written and kept, which no application opened; %1 is its path.
extern const BuiltinCaption kDocumentSavedNotOpened;
// A file that could not be written, whatever was there before kept; %1 is its path. The system's
// reason follows on a line of its own.
extern const BuiltinCaption kFileNotWritten;
// The registry store that could not be written at close; %1 is its path, the reason follows.
extern const BuiltinCaption kSettingsNotWritten;

// A probe procedure interrupted (port closed, or the sensor silent): the first sentence, the
// values the sensor may still hold (%1, a list of the names below), the last sentence.
extern const BuiltinCaption kProcedureInterrupted;
extern const BuiltinCaption kProcedureValuesHeld;
extern const BuiltinCaption kRunProcedureAgain;
extern const BuiltinCaption kHeldAveraging;
extern const BuiltinCaption kHeldScaleStretching;
extern const BuiltinCaption kHeldLitresOutput;
extern const BuiltinCaption kHeldZero;
extern const BuiltinCaption kHeldSavedZeroL;
extern const BuiltinCaption kHeldSavedZeroH;
extern const BuiltinCaption kHeldProbeClass;
extern const BuiltinCaption kHeldPreset;
extern const BuiltinCaption kHeldStartCode;
extern const BuiltinCaption kHeldReferenceBlock;

// The main window's label of the capacitance code field.
extern const BuiltinCaption kCodeCLabel;

// The KM sensor's tank table read whole but failing its check: no point of it is offered.
extern const BuiltinCaption kSensorTableDamaged;

}  // namespace quarvel::lang
