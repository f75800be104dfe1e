// SPDX-License-Identifier: MIT
#pragma once

#include "season/SeasonLight.h"
#include "season/SeasonSettings.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zv {
namespace test {
class TMainFormTestAccess;
}

class TSeasonChart;

// The light of a season through the current photograph: the period, the
// sky and atmosphere to compute with, the period's figures with their units
// and a chart of the days, with Copy and Save. It only shows; the window
// computes, and is told when a setting changes, a button is pressed or the
// dialog closes.
class TSeasonDialog : public QDialog {
public:
    struct THandlers {
        std::function<void()> Changed; // any of the settings' controls
        std::function<void()> Copy;
        std::function<void()> Save;
        std::function<void()> Shown;
        std::function<void()> Closed;
        std::function<void()> UseCamera; // the photograph's latitude and date asked for
    };
    TSeasonDialog(QWidget* owner, THandlers handlers);

    // The controls as they stand; a number that cannot be read becomes NaN,
    // which CheckSeasonSettings refuses.
    TSeasonSettings Settings() const;
    void SetSettings(const TSeasonSettings& settings);

    // The period's figures as the columns write them, and the days; where
    // pixels may be unknown, a last row gives the sun's minutes on them.
    void ShowFigures(const std::vector<std::string>& values,
                     const std::vector<TSeasonDayFigures>& days, TSeasonUnits units,
                     std::optional<int32_t> unknownMinutes = std::nullopt);
    // A line under the figures shown, such as the share of the beam they rest on.
    void ShowStatus(const std::string& text);
    // No figures: why not.
    void ShowProblem(const std::string& text);
    // Whether the photograph's record offers a latitude or a date.
    void OfferCameraDay(bool offered);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class test::TMainFormTestAccess;

    QLineEdit* LatitudeEdit = nullptr;
    QSpinBox* StartMonthBox = nullptr;
    QSpinBox* StartDayBox = nullptr;
    QSpinBox* EndMonthBox = nullptr;
    QSpinBox* EndDayBox = nullptr;
    QLineEdit* KtEdit = nullptr;
    QLineEdit* BeamEdit = nullptr;
    QCheckBox* BeamFromKtBox = nullptr;
    QLineEdit* SpectralEdit = nullptr;
    QLineEdit* TauEdit = nullptr;
    QLineEdit* ElevationEdit = nullptr;
    QPushButton* CameraDayBtn = nullptr; // the photograph's latitude and date
    QLineEdit* SolarConstantEdit = nullptr;
    QComboBox* SkyBox = nullptr;
    QComboBox* UnitsBox = nullptr;
    QTableWidget* FiguresTable = nullptr;
    TSeasonChart* Chart = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* SaveBtn = nullptr;

    // As many rows as figures, every one in view.
    void SetFigureRows(int rows);

    THandlers Handlers;
    bool Setting = false; // SetSettings is moving the controls
    bool Placed = false;  // moved beside the window at its first showing
};

} // namespace zv
