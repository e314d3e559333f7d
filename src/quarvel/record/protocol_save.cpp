/*
 * Saves the record under a name the fitter picks, adding ".qvrn" where needed and asking before an
 * existing file is replaced. LastRowIndexForm lowers RowCount by one for the whole call and raises
 * it again in its destructor, so every return path leaves the count as it was.
 */
#include "src/quarvel/record/protocol_save.h"

#include "src/quarvel/record/protocol_file.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QFileInfo>

namespace quarvel {

namespace {

const QString kExtension = QStringLiteral(".qvrn");

// RowCount in the file form for as long as the save runs.
class LastRowIndexForm {
public:
    // A record of 25 rows is written with 24 and holds 25 again once the guard is destroyed.
    explicit LastRowIndexForm(CalibrationProtocol& record) : record_(record) { --record_.RowCount; }
    ~LastRowIndexForm() { ++record_.RowCount; }
    LastRowIndexForm(const LastRowIndexForm&) = delete;
    LastRowIndexForm& operator=(const LastRowIndexForm&) = delete;

private:
    CalibrationProtocol& record_;
};

}  // namespace

QString protocolFileName(const QString& chosen)
{
    // E.g. "tank" becomes "tank.qvrn", while "tank.qvrn" is kept as is.
    if (chosen.size() <= 4 || !chosen.endsWith(kExtension, Qt::CaseSensitive))
        return chosen + kExtension;
    return chosen;
}

void saveProtocolUnderName(CalibrationProtocol& record, MainView& view)
{
    // The guard is made before the dialog, so even a cancelled save restores RowCount.
    const LastRowIndexForm fileForm(record);
    const QString chosen = view.askProtocolToSave();
    if (chosen.isEmpty())
        return;
    const QString name = protocolFileName(chosen);
    if (QFileInfo::exists(name) && !view.confirmYesNo(captionText(caption::kReplaceFile)))
        return;
    SaveProtocolFile(record, name, {}, view);
}

}  // namespace quarvel
