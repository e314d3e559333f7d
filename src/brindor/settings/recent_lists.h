#pragma once

#include "src/brindor/settings/settings_store.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The lists of recent entries the settings keep: the nine recent protocols of the protocol
// selection and the ten recent fitter names and vehicle models of the general-data page.
namespace brindor {

// The nine recent protocols: a ring in which the next new protocol takes entry `slot`.
struct RecentProtocols {
    std::array<QString, 9> entries;
    int slot = 0;

    // The stored ring (PName0 .. PName8, IndexPName) without the files that no longer exist: those
    // that do move to the top in their order and the slot follows them; once all nine exist the
    // stored slot counts, and one outside 0 .. 8 counts as 0.
    static RecentProtocols read(const SettingsStore& store, const std::function<bool(const QString&)>& exists);
    void write(SettingsStore& store) const;
    // A new protocol takes the slot; the slot moves on, after entry 8 to entry 0.
    void add(const QString& path);
};

// A ring of ten recent names (Name1 .. Name10 with NameIndex, or NameMashine1 .. NameMashine10
// with NameMashineIndex, of the section UserOption).
class RecentNames {
public:
    RecentNames(SettingsStore& store, const QString& prefix);
    // The ten names in key order, empty ones included.
    QStringList items() const;
    // The name goes into the slot after the stored index; the index moves on, after 9 to 0.
    void add(const QString& name);

private:
    SettingsStore& store_;
    QString prefix_;
};

}  // namespace brindor
