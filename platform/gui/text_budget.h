#pragma once

#include <QValidator>

#include <cstddef>
#include <functional>

namespace platform {

// Keeps a line edit's text within what the file it is saved to gives back whole. Text that grows
// past the budget loses whole characters (a surrogate pair is one) from just before the cursor,
// where what was typed or pasted ends, then from its own end; a text set whole is cut at its end.
// So the field shows what is saved, and a text the file already holds whole is never shortened.
class TextBudget : public QValidator {
public:
    // What one character (one UTF-16 unit, or a pair) takes of the budget.
    using Cost = std::function<size_t(QStringView character)>;
    // The text as it is kept (line breaks as blanks, say), before it is measured; each side of the
    // cursor is formed on its own.
    using Form = std::function<QString(const QString& text)>;

    TextBudget(size_t budget, Cost cost, QObject* parent, Form form = {});

    State validate(QString& input, int& pos) const override;
    // The same on a text whose cursor is `end`, which moves with what goes before it.
    QString fit(const QString& text, qsizetype& end) const;

private:
    size_t budget_;
    Cost cost_;
    Form form_;
};

}  // namespace platform
