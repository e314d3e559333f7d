#pragma once

#include <QString>

class QWidget;

// Quarvel's message boxes, through the dialogs seam, with texts of the message table.
QString CaptionText(int entry);
void ShowMessageText(QWidget* parent, const QString& text);
// A confirmation with the buttons Yes and No; true for Yes.
bool ConfirmYesNo(QWidget* parent, const QString& text);
