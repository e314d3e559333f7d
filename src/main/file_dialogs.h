#pragma once

#include <QString>

class QWidget;

// The main window's file dialogs, through the dialogs seam. Each returns an empty text when the
// fitter cancelled. They open in the home folder, where the original opened at the root of C:.
QString AskProtocolToOpen(QWidget* parent);  // odOpenFileTar
QString AskProtocolToSave(QWidget* parent);  // sdSaveTarFile
QString AskTextToSave(QWidget* parent);      // sdSavetxt, proposing "Protocol"
