#include "platform/gui/text_budget.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using platform::TextBudget;

namespace {

size_t oneEach(QStringView) { return 1; }
// Two for a letter outside ASCII, as a coded form may weigh it.
size_t asciiOne(QStringView character) { return character.size() == 1 && character[0].unicode() < 128 ? 1 : 2; }
QString blanksForBreaks(const QString& text)
{
    QString line = text;
    return line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

// Text past the budget loses whole characters where it went in (just before the cursor), then from
// its end; a surrogate pair is one character, never cut in two.
TEST(TextBudget, CutsWholeCharactersWhereTheTextWentIn)
{
    const QString smile = QString::fromUtf8("😀");
    const struct {
        const char* name;
        size_t budget;
        TextBudget::Cost cost;
        QString text;
        qsizetype end;
        QString kept;
        qsizetype endAfter;
    } cases[] = {
        {"within the budget", 5, oneEach, QStringLiteral("abcde"), 5, QStringLiteral("abcde"), 5},
        {"typed into a full field", 5, oneEach, QStringLiteral("abcdef"), 6, QStringLiteral("abcde"), 5},
        {"pasted in the middle", 5, oneEach, QStringLiteral("abXYZcd"), 5, QStringLiteral("abXcd"), 3},
        {"a pair is one character", 3, oneEach, QStringLiteral("ab") + smile + smile, 6, QStringLiteral("ab") + smile, 4},
        {"weighed characters", 5, asciiOne, QString::fromUtf8("aЖЖЖ"), 4, QString::fromUtf8("aЖЖ"), 3},
        {"too long after the cursor", 5, oneEach, QStringLiteral("abcdefg"), 0, QStringLiteral("abcde"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBudget budget(c.budget, c.cost, nullptr);
        qsizetype end = c.end;
        EXPECT_EQ(budget.fit(c.text, end), c.kept);
        EXPECT_EQ(end, c.endAfter);
    }
}

// In a field: what is pasted or set is formed and fitted as it goes in, and the cursor stays after
// what went in.
TEST(TextBudget, AFieldShowsWhatItsFileKeeps)
{
    QLineEdit field;
    field.setValidator(new TextBudget(6, oneEach, &field, blanksForBreaks));
    field.setText(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(field.text(), QStringLiteral("a b c"));
    field.setCursorPosition(1);
    field.insert(QStringLiteral("XY\nZ"));
    EXPECT_EQ(field.text(), QStringLiteral("aX b c"));
    EXPECT_EQ(field.cursorPosition(), 2);
    field.setText(QString(10, QLatin1Char('z')));
    EXPECT_EQ(field.text(), QString(6, QLatin1Char('z')));
}
