#pragma once

#include "src/quarvel/lang/caption_table.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quarvel {

// What the translation editor needs of the main window.
class TranslationEditorHost {
public:
    virtual ~TranslationEditorHost() = default;
    // The editor disables the main window while it is shown.
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // The language whose menu item is checked.
    virtual std::optional<lang::Language> checkedLanguage() const = 0;
    // The folder of "Translator.ini".
    virtual std::string StartupFolder() const = 0;
    virtual void ApplyLanguage() = 0;
};

// TForm9: the editor of the Russian and English texts of the message table, stored in
// "Translator.ini". Created once at start and hidden when closed; while it is shown the main window
// takes no input, and closing it applies the language so the saved texts take effect at once.
class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(TranslationEditorHost& host);

    static constexpr int kRows = 221;
    // The entry a list row stands for (entry 3 has no row).
    static int entryOfRow(int row) { return row <= 2 ? row : row + 1; }

    // The entry's text in language 1 (Russian) or 2 (English): the translation file's value, else
    // the built-in text; empty for an entry outside the table. The file is read anew every time.
    QString getEditorText(int entry, int language) const;

    QLabel* lbItemLanguage;
    QLabel* lbTransleite1;
    QLabel* lbTranslite2;
    QListWidget* lbItemCaptions;
    QLineEdit* edTranslite1;
    QLineEdit* edTranslite2;
    QPushButton* bbSave;
    QPushButton* bbClose;

    void FormShow();
    void FormClose();
    void lbItemCaptionsClick();
    void bbSaveClick();
    void bbCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::string translatorPath() const;
    int selectedEntry() const;
    // Writes one edit's text when it is not empty and differs from what the file gives.
    void saveEdit(const QLineEdit* edit, int entry, int language);

    TranslationEditorHost& host_;
};

}  // namespace quarvel
