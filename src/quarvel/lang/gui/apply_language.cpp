/*
 * Sets a window's captions from the caption table and refills that table for a chosen language.
 * setCaptions resolves each name to a control of the window itself, passing over anything under
 * the foreign object, and takes the control's text from the table. fillCaptionTable must therefore
 * run first for a new language to show.
 */
#include "src/quarvel/lang/gui/apply_language.h"

#include "src/quarvel/lang/translation_file.h"

#include "platform/gui/control_caption.h"

#include <QWidget>

namespace quarvel::lang {

// Some entries serve more than one control: 8 and 9 name both menu items and labels, 16 both scale
// check boxes, and 17 a panel and a label.
const std::array<CaptionAssignment, 39> kMainWindowCaptions {{
    {"bbLanguage", 0}, {"bbLanguage1", 1}, {"bbLanguage2", 2}, {"bbLanguage3", 3},
    {"N1", 215}, {"bdx2txt1", 216}, {"N3", 4}, {"N4", 5}, {"N5", 6}, {"N6", 7}, {"N8", 8}, {"N9", 9},
    {"cpRefCOMPort", 10}, {"lbComPort", 11}, {"lbSpeedCOMPort", 12}, {"lbLoadItemCOM", 13},
    {"lbOpenCom", 8}, {"lbCloseCom", 9}, {"cpHelpFMSScale", 14}, {"Label1", 15}, {"cbFMSScale", 16},
    {"cpFindDevise", 17}, {"lbFondDev", 17}, {"cpTypeDevise", 18}, {"lbDateManufact", 19}, {"lbSN", 20},
    {"lbtypeDev", 21}, {"cpControlFileTar", 22}, {"bbSaveProtocole", 23}, {"bbLoadProtocle", 24},
    {"bbExportToExel", 25}, {"bbLanguageRedaction", 96}, {"Label2", 177}, {"cbFullScale1", 16},
    {"cbLiterToBit", 178}, {"cpRefLitrToBit", 14}, {"lbOffSetScaleBegin", 217}, {"bbResetOffSet", 218},
    {"bbExportToTxt", 221},
}};

namespace {

bool isInside(const QObject* object, const QObject* ancestor)
{
    // The walk starts at the object itself, so the foreign object counts as inside itself.
    for (; object != nullptr; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

QObject* ownControl(QWidget* window, const QString& name, const QObject* foreign)
{
    // findChildren searches the whole subtree, so the first match in its order that lies outside
    // foreign wins.
    for (QObject* candidate : window->findChildren<QObject*>(name))
        if (foreign == nullptr || !isInside(candidate, foreign))
            return candidate;
    return nullptr;
}

}  // namespace

void setCaptions(QWidget* window, std::span<const CaptionAssignment> captions, const QObject* foreign)
{
    const CaptionTable& table = captionTable();
    for (const CaptionAssignment& c : captions)
        if (QObject* control = ownControl(window, QString::fromLatin1(c.control), foreign))
            platform::setControlCaption(control, table.Caption(c.entry));
}

void fillCaptionTable(std::optional<Language> language, const std::string& startupFolder)
{
    // The file is read in full before the table is touched, and fill() then replaces all 222
    // entries.
    if (language)
        captionTable().fill(readCaptionTexts(*language, translatorFilePath(startupFolder)), *language);
}

}  // namespace quarvel::lang
