/*
 * Turns what an interrupted probe procedure changed into the fitter's message. The changed bits of
 * the settings bytes A and B become held values. Each held value is then named in enum order, in
 * the interface language, between the interrupted and run-again sentences.
 */
#include "src/quarvel/devices/core/probe_held.h"

#include "src/quarvel/devices/core/report_mode.h"

#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/caption_texts.h"

#include <QStringList>

namespace quarvel {

namespace {

// Each value up to StartCode has its own caption. ReferenceBlock falls through to the caption
// after the switch, and so would Count.
const lang::BuiltinCaption& nameOf(HeldValue value)
{
    switch (value) {
    case HeldValue::Averaging: return lang::kHeldAveraging;
    case HeldValue::ScaleStretching: return lang::kHeldScaleStretching;
    case HeldValue::LitresOutput: return lang::kHeldLitresOutput;
    case HeldValue::Zero: return lang::kHeldZero;
    case HeldValue::SavedZeroL: return lang::kHeldSavedZeroL;
    case HeldValue::SavedZeroH: return lang::kHeldSavedZeroH;
    case HeldValue::ProbeClass: return lang::kHeldProbeClass;
    case HeldValue::Preset: return lang::kHeldPreset;
    case HeldValue::StartCode: return lang::kHeldStartCode;
    case HeldValue::ReferenceBlock:
    case HeldValue::Count: break;
    }
    return lang::kHeldReferenceBlock;
}

}  // namespace

HeldValues heldInModeBytes(uint8_t changedA, uint8_t changedB)
{
    HeldValues held;
    if ((changedA & report_mode::kAveragingOff) != 0)
        held.add(HeldValue::Averaging);
    // Either bit of byte B, the stretch or the FMS reference, reads as scale stretching, so both
    // changed still give one entry.
    if ((changedB & (report_mode::kScaleStretch | report_mode::kFmsReference)) != 0)
        held.add(HeldValue::ScaleStretching);
    if ((changedB & report_mode::kHubMode) != 0)
        held.add(HeldValue::LitresOutput);
    return held;
}

QString procedureInterruptedText(const HeldValues& held)
{
    QStringList names;
    // Names follow enum order, not the order of the writes; with Zero and Averaging held,
    // averaging is named first.
    for (size_t i = 0; i < static_cast<size_t>(HeldValue::Count); ++i) {
        const auto value = static_cast<HeldValue>(i);
        if (held.has(value))
            names << localText(nameOf(value));
    }
    QString text = localText(lang::kProcedureInterrupted);
    // With nothing held, the middle sentence is left out and the text is only the interrupted and
    // run-again sentences.
    if (!names.isEmpty())
        text += QLatin1Char(' ') + localText(lang::kProcedureValuesHeld).arg(names.join(QStringLiteral(", ")));
    return text + QLatin1Char(' ') + localText(lang::kRunProcedureAgain);
}

}  // namespace quarvel
