// SPDX-License-Identifier: MIT
#pragma once

#include "model/ResultColumns.h"

#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace zv {
namespace test {
class TMainFormTestAccess;
}

// The results table of the session: one row per Eval, in order, with
// buttons to remove the selected rows, copy the table and save it. It only
// shows the rows; the window keeps them and does what the buttons ask.
class TResultsWindow : public QWidget {
public:
    struct THandlers {
        std::function<void(std::vector<int>)> Remove; // row indices, ascending
        std::function<void()> Copy;
        std::function<void()> Save;
    };
    TResultsWindow(QWidget* owner, THandlers handlers);

    void ShowRows(const std::vector<TResultRow>& rows);

private:
    void SetHeader(bool covered);

    friend class test::TMainFormTestAccess;

    QTableWidget* Table = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* SaveBtn = nullptr;

    THandlers Handlers;
};

} // namespace zv
