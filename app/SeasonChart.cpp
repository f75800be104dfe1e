// SPDX-License-Identifier: MIT
#include "app/SeasonChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Keeps a copy of a season's per-day figures and redraws the whole plot from it at each paint.
// Setting or clearing the days changes that copy and schedules a paint; no pixel positions are
// kept in between. A paint takes its margins from the font, finds the largest value over all
// series, rounds it up to a whole number of axis steps, and then places grid, dates and curves
// through the same two mappings from day and value to pixels.
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Value is a pointer to member, so one table drives both the search for the highest value and the
// drawing of the curves.
struct TSeries {
    double TSeasonFigures::*Value;
    QColor Color;
    Qt::PenStyle Style;
    double Width;
    const char* Label;
};

// Direct lines wider and under the diffuse ones: with a beam fraction of 0.5
// the two above the canopy coincide, and both stay visible.
const TSeries kSeries[] = {
    {&TSeasonFigures::AboveDir, QColor(230, 120, 0), Qt::SolidLine, 3.5, "above, direct"},
    {&TSeasonFigures::TransDir, QColor(230, 120, 0), Qt::DashLine, 3.0, "transmitted, direct"},
    {&TSeasonFigures::AboveDif, QColor(30, 90, 200), Qt::SolidLine, 1.5, "above, diffuse"},
    {&TSeasonFigures::TransDif, QColor(30, 90, 200), Qt::DashLine, 1.5, "transmitted, diffuse"},
};

// A round step for about count divisions of range.
double NiceStep(double range, int count) {
    // range must be above zero, since the logarithm of zero has no finite value. With range 37 and
    // count 4, raw is 9.25 and power 1; 1, 2 and 5 are too small, so the step is 10. With range
    // 12, raw is 3 and the step 5.
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10.0 * power;
}

} // namespace

TSeasonChart::TSeasonChart(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(180);
    setAutoFillBackground(true);
}

void TSeasonChart::SetDays(const std::vector<TSeasonDayFigures>& days, const std::string& unit) {
    Days = days;
    Unit = unit;
    update();
}

void TSeasonChart::Clear() {
    Days.clear();
    update();
}

void TSeasonChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (Days.empty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QStringLiteral("000.0")) + 12;
    const int top = fm.height() + 8;
    const int bottom = height() - 2 * fm.height() - 8;
    const int right = width() - 10;
    // Below 40 pixels either way the widget stays plain white.
    if (right - left < 40 || bottom - top < 40)
        return;

    double high = 0.0;
    for (const TSeasonDayFigures& d : Days)
        for (const TSeries& s : kSeries)
            high = std::max(high, d.Figures.*s.Value);
    // All-zero figures are scaled as if the highest were 1, which gives a step of 0.5 and keeps y
    // from dividing by zero.
    const double step = NiceStep(high > 0.0 ? high : 1.0, 4);
    // The top of the axis becomes a multiple of the step: 37 with step 10 gives 40.
    high = std::ceil((high > 0.0 ? high : 1.0) / step) * step;
    const double n = double(Days.size());
    // Each day has an equal slot and its point in the slot's middle, so a single day lands in the
    // centre.
    const auto x = [&](size_t i) { return left + (right - left) * (double(i) + 0.5) / n; };
    const auto y = [&](double v) { return bottom - (bottom - top) * v / high; };

    // Grid, value axis and its unit.
    p.setPen(QColor(225, 225, 225));
    // The half step absorbs rounding in the repeated addition, so the top line is drawn and none
    // beyond it.
    for (double v = 0.0; v <= high + step / 2; v += step)
        p.drawLine(QPointF(left, y(v)), QPointF(right, y(v)));
    p.setPen(Qt::black);
    p.drawRect(QRectF(left, top, right - left, bottom - top));
    for (double v = 0.0; v <= high + step / 2; v += step)
        p.drawText(QRectF(0, y(v) - fm.height() / 2.0, left - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 4));
    p.drawText(QRectF(4, 2, width(), fm.height()), Qt::AlignLeft, QString::fromStdString(Unit));

    // Dates: the first of each month, or the first day when none follows.
    size_t lastLabel = 0;
    bool any = false;
    for (size_t i = 0; i < Days.size(); ++i) {
        if (Days[i].Day != 1 && i != 0)
            continue;
        // The distance is measured from the last date drawn, not the last one skipped. A season
        // starting on 28 May may thus lose its 1 June label when the two would overlap.
        if (any && x(i) - x(lastLabel) < fm.horizontalAdvance(QStringLiteral("Mmm 00")) + 4)
            continue;
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(x(i), top), QPointF(x(i), bottom));
        p.setPen(Qt::black);
        const QString label = QStringLiteral("%1 %2")
                                  .arg(QLatin1String(kMonthNames[Days[i].Month - 1]))
                                  .arg(Days[i].Day);
        p.drawText(QPointF(x(i) - fm.horizontalAdvance(label) / 2.0, bottom + fm.ascent() + 3),
                   label);
        lastLabel = i;
        any = true;
    }

    // The four lines, and their key below the dates.
    double keyX = left;
    const double keyY = height() - fm.descent() - 3;
    for (const TSeries& s : kSeries) {
        QPainterPath path;
        for (size_t i = 0; i < Days.size(); ++i) {
            const QPointF point(x(i), y(Days[i].Figures.*s.Value));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        QPen pen(s.Color, s.Width, s.Style);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // One day leaves a path with a start and no segment, which paints nothing, so a small
        // circle marks the value.
        if (Days.size() == 1)
            p.drawEllipse(path.currentPosition(), 2.5, 2.5);
        p.drawPath(path);
        p.drawLine(QPointF(keyX, keyY - fm.ascent() / 2.0),
                   QPointF(keyX + 24, keyY - fm.ascent() / 2.0));
        p.setPen(Qt::black);
        const QString label = QString::fromLatin1(s.Label);
        p.drawText(QPointF(keyX + 28, keyY), label);
        keyX += 28 + fm.horizontalAdvance(label) + 16;
    }
}

} // namespace zv
