// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonLight.h"

#include <QWidget>
#include <string>
#include <vector>

namespace zv {

// The daily above-canopy and transmitted direct and diffuse radiation of a
// season as four lines over the dates, painted: solid for above the canopy,
// dashed for what passes it; orange for direct, blue for diffuse.
class TSeasonChart : public QWidget {
public:
    explicit TSeasonChart(QWidget* parent);

    // days: the per-day figures; unit: the radiation's unit for the axis.
    void SetDays(const std::vector<TSeasonDayFigures>& days, const std::string& unit);
    void Clear();

    QSize sizeHint() const override { return {640, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TSeasonDayFigures> Days;
    std::string Unit;
};

} // namespace zv
