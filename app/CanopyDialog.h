// SPDX-License-Identifier: MIT
#pragma once

#include "app/CanopyChoice.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace zv {
namespace test {
class TMainFormTestAccess;
}

// The canopy structure of the current photograph: the zone set, segments
// and lens function to measure with, the estimates and the per-ring table,
// with Copy and Save. It only shows; the window measures, and is told when
// the choice changes or a button is pressed.
class TCanopyDialog : public QDialog {
public:
    struct THandlers {
        std::function<void()> Changed; // any of the choice's controls
        std::function<void()> Copy;
        std::function<void()> Save;
        std::function<void()> Shown;
    };
    TCanopyDialog(QWidget* owner, THandlers handlers);

    // The controls as they stand; a coefficient that is not a number becomes
    // NaN, which the lens function refuses.
    TCanopyChoice Choice() const;
    void SetChoice(const TCanopyChoice& choice);

    // The figures: names and values in the order of the Copy block, and the
    // per-ring table's lines (TAB-separated, header first). warnings may be
    // empty.
    void ShowFigures(const std::vector<std::string>& names, const std::vector<std::string>& values,
                     const std::vector<std::string>& ringLines,
                     const std::vector<std::string>& warnings);
    // No figures: why not.
    void ShowProblem(const std::string& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class test::TMainFormTestAccess;

    QRadioButton* EqualRingsButton = nullptr;
    QRadioButton* Lai2000Button = nullptr;
    QDoubleSpinBox* StartBox = nullptr;
    QDoubleSpinBox* EndBox = nullptr;
    QSpinBox* CountBox = nullptr;
    QSpinBox* SegmentsBox = nullptr;
    QComboBox* LensBox = nullptr;
    QComboBox* VariableBox = nullptr;
    QLineEdit* CoefficientsEdit = nullptr;
    QTableWidget* EstimatesTable = nullptr;
    QTableWidget* RingTable = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* SaveBtn = nullptr;

    void EnableChoice();
    THandlers Handlers;
    bool Setting = false; // SetChoice is moving the controls
};

} // namespace zv
