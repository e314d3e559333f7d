#pragma once

#include "platform/ini_file.h"

#include <QString>

#include <climits>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The calibration protocol file (".bdx"): an ini file with the sections Protocol (marking and
// version), User_Option (the general data of the job), Point (the last point's index) and
// Protocol_Date (seven keys per point). Every operation reads the file as it is on disk and each
// change reaches it as one replace of the whole file.
namespace brindor {

inline constexpr const char* kProtocolExtension = "bdx";

// The largest index a point can have: the readers take indices and Stop_Point as 32-bit numbers.
inline constexpr int kLastPointIndex = INT_MAX;

// How a point was recorded.
inline const QString kUserSave = QStringLiteral("User Save");
inline const QString kAutoSave = QStringLiteral("Auto Save");
inline const QString kSaveBeforeExit = QStringLiteral("Save Before Exit");

// The seven keys of one point as stored; a key that is missing is nothing.
struct StoredPoint {
    int index = 0;
    std::optional<std::string> Time, FilterN, FilterC, Sistem_Time, liter, Tetmo, Status_Save;
};

// What StorePoint writes for one point.
struct PointRecord {
    int index = 0;
    int time = 0;        // seconds since the calibration started
    int N = 0;
    int C = 0;
    QString systemTime;  // the status bar's clock, "9:05:07"
    QString liter;       // the monitor's litre field, "0125,50"
    QString tetmo;       // the temperature, "+21"
    QString status;
};

// The general data of the job, as the general-data page holds it.
struct GeneralData {
    QString CompanyName, Firma, ProizvMashine, TypeMashine, NameMashine, Year, NamberMashine, NameUser, NambePlomb;
    int UpDown2 = 0;  // the tank's volume in litres
    int UpDown3 = 0;  // the tank's external height in mm
};

// The sensor's settings the header records.
struct SensorHeader {
    int DownCodeCapacyty = 0;    // the scale's start in C
    int UpCodeCapacyty = 0;      // the scale's end in C
    int DownCodeCapacyty20 = 0;  // the FSM offset
    int UpCodeCapacyty20 = 0;    // the FSM stretch
    QString TypeProbe;           // the FSM calculation's probe type
    QString ZeroProbeLength;     // as the field shows it, "10,0000"
    QString OrsanaFuel;          // as the field shows it, "02,10"
    int Version_H = 0;
    int Version_L = 0;
};

// The probe's settings the start of a calibration records while the probe set-up is free.
struct ProbeHeader {
    QString Flesh;  // the probe variant's text
    QString CAPDAC, CAPOFF, LengthProbe;  // as the fields show them
};

// The header as a loaded protocol has it: texts decoded for its version, numbers that are missing
// or no number as nothing (the general data's and SN's as 0, LengthProbe as "0").
struct ProtocolHeader {
    int version = 0;
    GeneralData general;
    QString LengthProbe = QStringLiteral("0");
    int SN = 0;
    std::optional<int> DownCodeCapacyty, UpCodeCapacyty, DownCodeCapacyty20, UpCodeCapacyty20, Version_H, Version_L;
    QString TypeProbe, ZeroProbeLength, OrsanaFuel, Flesh, CAPDAC, CAPOFF;
};

class ProtocolFile {
public:
    explicit ProtocolFile(const QString& path);

    // Marked "OK": a calibration protocol. A missing or unreadable file is none.
    bool isProtocol() const;
    int version() const;  // 0 when absent: the files of the first releases
    ProtocolHeader header() const;
    // A User_Option value as stored; nothing when the key is missing.
    std::optional<std::string> userOption(const char* key) const;

    // The points 0 .. Stop_Point that have any of their keys, in index order. A Stop_Point that is
    // no number stands for the last point present; a missing or negative one leaves none.
    std::vector<StoredPoint> points() const;
    std::optional<StoredPoint> point(int index) const;
    // The index of the last point, -1 when there is none.
    int lastIndex() const;

    // Each write is one replace of the file; false when it could not be written.
    bool create();
    // The general data and the sensor's settings, in the coded form, with the version.
    bool writeHeader(const GeneralData& general, const SensorHeader& sensor);
    // What the start of a calibration records: the probe's settings and the general data while the
    // probe set-up is free, the serial number always.
    bool writeStart(const GeneralData& general, const std::optional<ProbeHeader>& probe, const QString& serial);
    // The points' keys, and Stop_Point := the last one's index.
    bool storePoints(std::span<const PointRecord> points);
    // The points after it move one index down with all their keys; the last index's keys go.
    bool deletePoint(int index);
    // Adds delta to the litres of the point (and of every later one): each point whose litres read
    // as a number gets the sum as a plain number ("10,5"). The last sum written, if any.
    struct Correction {
        bool written = true;
        std::optional<double> lastLitres;
    };
    Correction correctLitres(int index, double delta, bool following);

    const std::string& fileName() const { return ini_.fileName(); }

private:
    std::optional<std::string> value(const char* section, const std::string& key) const;
    static std::optional<std::string> value(const platform::IniSnapshot& file, const char* section,
                                            const std::string& key);
    bool write(std::span<const platform::IniEdit> edits);

    platform::IniFile ini_;
};

}  // namespace brindor
