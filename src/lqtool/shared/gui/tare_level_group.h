#pragma once

#include <QGroupBox>

#include <cstdint>

class QFrame;
class QLabel;

namespace lqtool {

// The object names of one level group; the editors of the two tools name theirs apart.
struct TareLevelNames {
    const char* group;  // the group box "Уровень"
    const char* box;    // the bar's frame
    const char* max;    // the labels of the largest value, of 0 and of the current value
    const char* min;
    const char* bar;
    const char* value;
};

// The live level of a tank-table editor: the bar in its frame between the labels of the largest
// value and 0, the current value beneath; the tank-table actions read that value back from its
// label.
class TareLevelGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Уровень";  // the design caption

    explicit TareLevelGroup(const TareLevelNames& names, QWidget* parent = nullptr);

    void SetMaximum(uint32_t maximum);
    void ShowLevel(uint32_t value, int barHeight);
    QString Value() const;

    QFrame* box;
    QLabel *max, *min;
    QFrame* bar;
    QLabel* value;
};

}  // namespace lqtool
