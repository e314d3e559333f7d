/*
 * Loads a form's captions and the Qt language from an LngFile, fills the language list, and stores
 * a newly chosen language. Captions go by object name, and only to the widget kinds takesCaption
 * accepts. The stored choice is only written to the file, so nothing here changes the running
 * texts.
 */
#include "src/lqtool/shared/gui/lng_captions.h"

#include "src/lqtool/shared/lng_file.h"

#include "platform/gui/control_caption.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_translations.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <optional>

namespace lqtool {

namespace {

bool isTabPage(const QWidget* w)
{
    // Only the nearest QTabWidget ancestor is asked, and the widget counts as a tab page only when
    // it is one of that widget's pages.
    for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (const auto* tabs = qobject_cast<const QTabWidget*>(p))
            return tabs->indexOf(const_cast<QWidget*>(w)) >= 0;
    return false;
}

bool takesCaption(QObject* o)
{
    if (qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QLabel*>(o) ||
        qobject_cast<QPushButton*>(o) || qobject_cast<QCheckBox*>(o) || qobject_cast<QGroupBox*>(o))
        return true;
    const auto* w = qobject_cast<QWidget*>(o);
    return w != nullptr && isTabPage(w);
}

}  // namespace

void ApplyLngCaptions(QWidget* form, const LngFile& lng)
{
    // findChildren searches the whole tree by default, so widgets nested in layouts and group
    // boxes are reached.
    for (QObject* o : form->findChildren<QObject*>()) {
        const std::string name = o->objectName().toStdString();
        if (name.empty() || !takesCaption(o))
            continue;
        // An empty default means a missing key keeps the caption the form already has.
        const QString text = QString::fromStdString(lng.Text(name, ""));
        if (!text.isEmpty())
            platform::setControlCaption(o, text);
    }
}

void UseLngLanguage(const LngFile& lng)
{
    // Without a section of its texts the tool speaks its built-in Russian ones.
    const std::optional<QLocale::Language> language =
        lng.HasSelectedSection() ? platform::languageNamed(QString::fromStdString(lng.Selected())) : QLocale::Russian;
    // When languageNamed does not know the section's name, Qt's translations are loaded without a
    // chosen language.
    if (language)
        platform::useInterfaceLanguage(*language);
    else
        platform::loadQtTranslations();
}

void FillLanguageList(QComboBox* list, const LngFile& lng)
{
    const QSignalBlocker block(list);
    const std::string selected = lng.Selected();
    list->clear();
    // chosen stays -1 when the selected name is not offered, which leaves the list with no current
    // item.
    int chosen = -1;
    for (const std::string& name : lng.Languages()) {
        if (name == selected)
            chosen = list->count();
        list->addItem(QString::fromStdString(name));
    }
    list->setCurrentIndex(chosen);
}

void StoreChosenLanguage(QWidget* window, const QComboBox* list, const std::string& lngPath, const std::string& notice)
{
    platform::showMessage(window, QMessageBox::Information, window->windowTitle(), QString::fromStdString(notice));
    // The file is opened again at its path, so WriteSelected works on its current contents after
    // the notice is closed.
    LngFile lng(lngPath);
    lng.WriteSelected(list->currentText().toStdString());
}

}  // namespace lqtool
