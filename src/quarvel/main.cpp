#include "src/devices/litres_dialog.h"
#include "src/devices/point_editor.h"
#include "src/devices/profile_delete_dialog.h"
#include "src/editor/translation_editor.h"
#include "src/main/core/program_objects.h"
#include "src/main/main_window.h"

#include "platform/gui/dialogs.h"

#include <QApplication>

#include <exception>

namespace {

void showError(const QString& text)
{
    platform::showMessage(nullptr, QMessageBox::Critical, QStringLiteral("Quarvel"), text);
}

// An exception that escapes an event handler is shown in an error box and the message loop goes on.
class QuarvelApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            showError(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            showError(QString());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    quarvel::QuarvelObjects objects;
    QuarvelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvel"));
    QApplication::setOrganizationName(QStringLiteral("Norvik"));
    try {
        quarvel::TForm1 form1(objects);
        quarvel::TForm8 form8(form1);
        form1.SetProfileDialog(&form8);
        quarvel::TForm9 form9(form1);
        form1.SetTranslationEditor(&form9);
        quarvel::TForm11 form11(form1);
        form1.SetPointEditor(&form11);
        quarvel::TDialSelLitToDit dialSelLitToDit(form1);
        form1.SetLitresDialog(&dialSelLitToDit);
        form1.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QString());
    }
    return 1;
}
