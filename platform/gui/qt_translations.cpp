#include "platform/gui/qt_translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

// The translator installed last, owned by the application.
QPointer<QTranslator> installed;

bool replaceQtTranslator(const QLocale& locale)
{
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // "qt" is the catalogue of every Qt module the distribution translates.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

}  // namespace

bool useInterfaceLanguage(QLocale::Language language)
{
    const QLocale locale(language, QLocale::system().territory());
    QLocale::setDefault(locale);
    // Windows that exist take the new default only when told the locale changed.
    if (QCoreApplication::instance()) {
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
    }
    return replaceQtTranslator(locale);
}

bool loadQtTranslations() { return replaceQtTranslator(QLocale::system()); }

std::optional<QLocale::Language> languageNamed(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (int n = QLocale::C + 1; n <= QLocale::LastLanguage; ++n) {
        const auto language = static_cast<QLocale::Language>(n);
        if (QLocale::languageToString(language).compare(wanted, Qt::CaseInsensitive) == 0)
            return language;
        // A language without locale data falls back to another, whose own name is not its.
        const QLocale locale(language);
        if (locale.language() == language && locale.nativeLanguageName().compare(wanted, Qt::CaseInsensitive) == 0)
            return language;
    }
    return std::nullopt;
}

}  // namespace platform
