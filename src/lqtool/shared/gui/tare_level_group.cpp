/*
 * Builds the "Уровень" group: the level bar in its frame beside a scale of the largest-value and 0
 * labels, with the current value beneath. SetMaximum only relabels the top of the scale. ShowLevel
 * writes the number and places the bar at the height the caller has already computed, so no
 * scaling happens here. Value reads the label back, giving whatever ShowLevel last wrote, or "0"
 * before the first call.
 */
#include "src/lqtool/shared/gui/tare_level_group.h"

#include "src/lqtool/shared/gui/level_bar.h"

#include "platform/gui/named.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lqtool {

TareLevelGroup::TareLevelGroup(const TareLevelNames& names, QWidget* parent)
    : QGroupBox(QString::fromUtf8(kCaption), parent)
{
    setObjectName(QLatin1String(names.group));
    box = levelBarBox(names.box);
    bar = levelBar(names.bar, box);
    max = platform::named<QLabel>(names.max, QStringLiteral("65535"));
    min = platform::named<QLabel>(names.min, QStringLiteral("0"));
    value = platform::named<QLabel>(names.value, QStringLiteral("0"));
    value->setAlignment(Qt::AlignHCenter);

    auto* scale = new QVBoxLayout;
    scale->addWidget(max);
    // The stretch pushes the largest value to the top and 0 to the bottom, lining them up with the
    // ends of the bar's frame.
    scale->addStretch();
    scale->addWidget(min);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(box);
    barRow->addLayout(scale);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barRow);
    layout->addWidget(value);
    // The trailing stretch keeps the bar and value at the top when the group is taller than they
    // need.
    layout->addStretch();
}

void TareLevelGroup::SetMaximum(uint32_t maximum) { max->setText(QString::number(maximum)); }

void TareLevelGroup::ShowLevel(uint32_t level, int barHeight)
{
    value->setText(QString::number(level));
    placeLevelBar(box, bar, barHeight);
}

QString TareLevelGroup::Value() const { return value->text(); }

}  // namespace lqtool
