#pragma once

#include "platform/save_and_open.h"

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
    // Opens a written file with the desktop's default application, without waiting for it;
    // opened is told later whether an application took it.
    virtual void openDocument(const QString& path, platform::OpenOutcome opened) = 0;
};

}  // namespace quarvel
