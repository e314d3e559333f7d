#include "tests/support/decimal_comma_locale.h"

#include <QProcess>
#include <QString>

#include <clocale>
#include <cstdlib>

namespace testsupport {

bool useDecimalCommaLocale(const TempDir& dir)
{
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    QProcess localedef;
    localedef.start("localedef", {"-i", "de_DE", "-f", "ISO-8859-1", QString::fromStdString(dir.file("de_DE"))});
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        return false;
    setenv("LOCPATH", dir.path().c_str(), 1);
    const bool set = setlocale(LC_NUMERIC, "de_DE") != nullptr;
    // Once loaded the locale needs the path no more (and glibc's newlocale leaks it while it is set).
    unsetenv("LOCPATH");
    return set;
}

}  // namespace testsupport
