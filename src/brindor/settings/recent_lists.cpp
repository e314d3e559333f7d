/*
 * Keeps the recent-protocol ring, which is read whole, changed in memory and stored back, and the
 * recent-name rings, which read and write the store on each call; every ring wraps its next-slot
 * index back to zero.
 */
#include "src/brindor/settings/recent_lists.h"

namespace brindor {

namespace {

QString protocolKey(size_t entry) { return QStringLiteral("PName%1").arg(entry); }

}  // namespace

RecentProtocols RecentProtocols::read(const SettingsStore& store, const std::function<bool(const QString&)>& exists)
{
    RecentProtocols ring;
    size_t filled = 0;
    for (size_t j = 0; j < ring.entries.size(); ++j) {
        const QString name = store.value(settings::Protocol_Name, protocolKey(j), QString()).toString();
        // Surviving entries close up: if only PName0, PName3 and PName5 exist, they become entries
        // 0..2 and slot is 3.
        if (name.isEmpty() || !exists(name))
            continue;
        ring.entries[filled++] = name;
        if (filled < ring.entries.size()) {
            ring.slot = static_cast<int>(filled);
        } else {
            // Only a full ring keeps the stored slot.
            const int stored = store.value(settings::Protocol_Name, QStringLiteral("IndexPName"), 0).toInt();
            ring.slot = stored >= 0 && stored <= 8 ? stored : 0;
        }
    }
    return ring;
}

void RecentProtocols::write(SettingsStore& store) const
{
    // Each setValue saves at once, so one write saves ten times.
    store.setValue(settings::Protocol_Name, QStringLiteral("IndexPName"), slot);
    for (size_t j = 0; j < entries.size(); ++j)
        store.setValue(settings::Protocol_Name, protocolKey(j), entries[j]);
}

void RecentProtocols::add(const QString& path)
{
    entries[static_cast<size_t>(slot)] = path;
    slot = slot >= 8 ? 0 : slot + 1;
}

RecentNames::RecentNames(SettingsStore& store, const QString& prefix) : store_(store), prefix_(prefix) {}

QStringList RecentNames::items() const
{
    QStringList names;
    for (int n = 1; n <= 10; ++n)
        names << store_.value(settings::UserOption, prefix_ + QString::number(n), QString()).toString();
    return names;
}

void RecentNames::add(const QString& name)
{
    const QString indexKey = prefix_ + QStringLiteral("Index");
    // A stored index outside 0..9 restarts at 0; index 9 writes key prefix10 and stores 0 as the
    // next index.
    int index = store_.value(settings::UserOption, indexKey, 0).toInt();
    if (index < 0 || index > 9)
        index = 0;
    store_.setValue(settings::UserOption, prefix_ + QString::number(index + 1), name);
    store_.setValue(settings::UserOption, indexKey, index + 1 > 9 ? 0 : index + 1);
}

}  // namespace brindor
