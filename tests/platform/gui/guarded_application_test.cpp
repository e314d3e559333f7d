#include "platform/gui/guarded_application.h"

#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <cstdlib>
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

namespace {

// An object whose handling of user events is the test's.
class Receiver : public QObject {
public:
    std::function<bool()> onEvent;
    int handled = 0;

    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        return onEvent();
    }
};

}  // namespace

// A command (a button, a menu, a timer) that throws is shown and the message loop goes on to the
// next event; a handler that does not throw has its result passed on.
TEST(GuardedApplication, AnEventHandlerThatThrowsIsShownAndTheLoopGoesOn)
{
    testsupport::ScriptedDialogs dialogs;
    Receiver throwing;
    throwing.onEvent = []() -> bool { throw std::runtime_error("the sensor's table is damaged"); };
    Receiver next;
    next.onEvent = [] { return true; };

    QEvent direct(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&throwing, &direct));
    EXPECT_TRUE(QCoreApplication::sendEvent(&next, &direct));

    QCoreApplication::postEvent(&throwing, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&next, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(throwing.handled, 2);
    EXPECT_EQ(next.handled, 2);
    EXPECT_EQ(dialogs.messages(),
              QStringList({QStringLiteral("the sensor's table is damaged"), QStringLiteral("the sensor's table is damaged")}));
}

// This program runs under the programs' own application class, so that its events go through the
// guard as theirs do.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    platform::GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
