#pragma once

#include <QString>

namespace quarvel {

// What Quarvel's core asks of the fitter and of the desktop. The main window implements it with
// its dialogs; tests implement it with scripted answers, so the core runs without widgets.
class MainView {
public:
    virtual ~MainView() = default;

    virtual void showMessageText(const QString& text) = 0;
    // A question with the answers Yes and No; true for Yes.
    virtual bool confirmYesNo(const QString& text) = 0;
    // The file dialogs of the calibration files and the text export; an empty text when the
    // fitter cancelled.
    virtual QString askProtocolToOpen() = 0;  // odOpenFileTar
    virtual QString askProtocolToSave() = 0;  // sdSaveTarFile
    virtual QString askTextToSave() = 0;      // sdSavetxt
    // Opens a written file with the desktop's default application; false when nothing could.
    virtual bool openDocument(const QString& path) = 0;
};

}  // namespace quarvel
