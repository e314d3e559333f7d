#pragma once

#include "src/brindor/link/reply_fields.h"
#include "src/brindor/settings/settings_store.h"

#include <QString>

#include <optional>

// The probe of a KT 0800 sensor: its eight variants, the variant reply, and the estimate of its
// effective length from its capacitance with the constants of the probe-length settings.
namespace brindor {

inline constexpr int kProbeVariants = 8;
// cbFlesh's items 0 to 5 are fixed lengths; 6 and 7 the user variants "Пользов H" (a long probe,
// measured from its own lower zero) and "Пользов L".
inline constexpr int kUserVariantH = 6;
inline constexpr int kUserVariantL = 7;
inline bool userVariant(int item) { return item == kUserVariantH || item == kUserVariantL; }

// The code the sensor keeps for a cbFlesh item, and back (nothing for a code outside 0 to 7).
inline int ProbeVariantCode(int item) { return 7 - item; }
std::optional<int> probeVariantItem(int code);
// TParamKT.SondLen: "710" .. "260", "H", "L", or "н.д." / "n/a" for an unknown code.
QString probeVariantLabel(int code);

// READ_SOND_LEN ('M'): the variant code in byte 4, nothing when it is not hexadecimal.
std::optional<int> readProbeVariantCode(const ReplyFields& reply);

// The constants of the probe-length settings (TForm9), in the store's section Property_bore.
struct ProbeConstants {
    double CFK11 = 1.725;   // the string fixing's capacitance, pF
    double CFR21 = 1.0;     // kept, read by no calculation
    double CLR1 = 0.01633;  // the probe's linear capacitance, pF/mm
};
// Removes the keys of older versions and reads the constants; a missing or unreadable key gives
// its factory value.
ProbeConstants loadProbeConstants(SettingsStore& store);
void storeProbeConstants(SettingsStore& store, const ProbeConstants& constants);

// The probe's capacitance in pF from its C against point "В".
double probeCapacitance(int refCZL, int C);

// The effective length: L = (h - CF1) / CL + 21.5 mm.
struct LengthEstimate {
    enum class Outcome {
        Length,
        NoProbe,   // the capacitance is not above the fixing's: the probe seems not attached
        NoLength,  // the constants give no finite positive length (a linear capacitance of 0)
    };
    Outcome outcome;
    double millimetres = 0;
};
LengthEstimate estimateLength(double probePicofarads, const ProbeConstants& constants);

// The variant the length points to: the item to select, the text pair of the message (or the
// question) and whether the fitter is asked. Nothing for a length of 0 or less.
struct VariantChoice {
    int item;
    int text;
    bool question;
};
std::optional<VariantChoice> variantForLength(double millimetres);

}  // namespace brindor
