#include "platform/gui/guarded_application.h"

#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

TEST(GuardedApplication, AnExceptionFromTheWorkIsShownUnderTheProgramsNameAndGoesNoFurther)
{
    struct Case {
        const char* name;
        std::function<bool()> work;
        bool result;
        QStringList messages;
    };
    const Case cases[] = {
        {"a result", [] { return true; }, true, {}},
        {"a standard exception", []() -> bool { throw std::out_of_range("row 2147483649 is past the sheet"); }, false,
         {QStringLiteral("row 2147483649 is past the sheet")}},
        {"any other exception", []() -> bool { throw 42; }, false, {QString()}},
    };
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Brindor"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedDialogs dialogs;
        EXPECT_EQ(platform::runGuarded(c.work), c.result);
        EXPECT_EQ(dialogs.messages(), c.messages);
        for (const platform::DialogRequest& r : dialogs.requests()) {
            EXPECT_EQ(r.title, QStringLiteral("Brindor"));
            EXPECT_EQ(r.icon, QMessageBox::Critical);
        }
    }
    QCoreApplication::setApplicationName(name);
}
