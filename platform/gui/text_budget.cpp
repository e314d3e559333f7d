/*
 * Shortens a line edit's text until the summed Cost of its characters fits the budget. validate
 * hands input and cursor to fit, which splits the text at the cursor, forms each side with Form,
 * then drops last characters from the head, and from the tail only once the head is empty. The
 * cursor becomes the head's new length, and every result is Acceptable.
 */
#include "platform/gui/text_budget.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// How many units the character at `at` takes: two for a surrogate pair, else one.
qsizetype unitsAt(const QString& text, qsizetype at)
{
    // An unpaired surrogate counts as one unit, so the loops in fit always move forward.
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// How many units the last character of the text takes.
qsizetype lastCharacterUnits(const QString& text)
{
    const qsizetype n = text.size();
    return n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate() ? 2 : 1;
}

}  // namespace

TextBudget::TextBudget(size_t budget, Cost cost, QObject* parent, Form form)
    : QValidator(parent), budget_(budget), cost_(std::move(cost)), form_(std::move(form))
{
}

QValidator::State TextBudget::validate(QString& input, int& pos) const
{
    qsizetype end = pos;
    input = fit(input, end);
    pos = static_cast<int>(end);
    return Acceptable;
}

QString TextBudget::fit(const QString& text, qsizetype& end) const
{
    end = std::clamp<qsizetype>(end, 0, text.size());
    QString head = text.left(end);
    QString tail = text.mid(end);
    if (form_) {
        head = form_(head);
        tail = form_(tail);
    }
    const auto spent = [this](const QString& part) {
        size_t total = 0;
        for (qsizetype i = 0; i < part.size(); i += unitsAt(part, i))
            total += cost_(QStringView(part).mid(i, unitsAt(part, i)));
        return total;
    };
    size_t total = spent(head) + spent(tail);
    // Example: head "ab", tail "cd", each character costing 1, budget 2: the head loses "b" then
    // "a", giving "cd" with the cursor at 0.
    for (QString* part : {&head, &tail}) {
        while (total > budget_ && !part->isEmpty()) {
            const qsizetype units = lastCharacterUnits(*part);
            total -= cost_(QStringView(*part).right(units));
            part->chop(units);
        }
    }
    end = head.size();
    return head + tail;
}

}  // namespace platform
