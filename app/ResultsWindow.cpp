// SPDX-License-Identifier: MIT
#include "app/ResultsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace zv {

namespace {

// Shows result rows in a read-only table and hands button clicks to the handlers given at
// construction. Header and rows come as tab-separated lines that are split into cells, with empty
// fields keeping their place. Each ShowRows call refills the table from the complete list. A click
// changes no rows by itself, so a removal appears only once ShowRows is called again.
QStringList Fields(const std::string& line) {
    return QString::fromStdString(line).split(QLatin1Char('\t'));
}

} // namespace

TResultsWindow::TResultsWindow(QWidget* owner, THandlers handlers)
    : QWidget(owner, Qt::Dialog), Handlers(std::move(handlers)) {
    // A dialog window, unlike a plain one, is kept above its main window by
    // the window manager, so a click there does not bury the table.
    setWindowTitle(QStringLiteral("Results"));
    Table = new QTableWidget(this);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Gives the table its columns before any row exists; ShowRows sets them again to suit its
    // rows.
    SetHeader(false);
    RemoveBtn = new QPushButton(QStringLiteral("&Remove"), this);
    RemoveBtn->setToolTip(QStringLiteral("Remove the selected rows"));
    CopyBtn = new QPushButton(QStringLiteral("&Copy"), this);
    CopyBtn->setToolTip(QStringLiteral("Copy the whole table to the clipboard"));
    SaveBtn = new QPushButton(QStringLiteral("&Save..."), this);
    SaveBtn->setToolTip(QStringLiteral("Save the table as a tab-separated text file"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RemoveBtn);
    buttons->addStretch();
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Table);
    layout->addLayout(buttons);
    resize(900, 300);

    connect(RemoveBtn, &QPushButton::clicked, this, [this] {
        // The set puts the row numbers in ascending order whatever the order of selection: rows
        // picked as 5, 2, 3 reach Remove as 2, 3, 5.
        std::set<int> rows;
        for (const QModelIndex& index : Table->selectionModel()->selectedRows())
            rows.insert(index.row());
        if (!rows.empty())
            Handlers.Remove(std::vector<int>(rows.begin(), rows.end()));
    });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { Handlers.Copy(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Handlers.Save(); });
}

void TResultsWindow::SetHeader(bool covered) {
    const QStringList header = Fields(ResultRowsHeader(covered));
    // The count comes first because Qt labels only columns that exist.
    Table->setColumnCount(int(header.size()));
    Table->setHorizontalHeaderLabels(header);
}

void TResultsWindow::ShowRows(const std::vector<TResultRow>& rows) {
    // The columns follow the rows: a mask's row brings the covered ones.
    const bool covered = ResultRowsCovered(rows);
    SetHeader(covered);
    Table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // Uses the same covered flag as the header, so that cells and column titles line up.
        const QStringList cells = Fields(ResultRowCells(rows[size_t(r)], covered));
        for (int c = 0; c < int(cells.size()); ++c)
            Table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Done after filling, since the widths are measured from the cells.
    Table->resizeColumnsToContents();
    RemoveBtn->setEnabled(!rows.empty());
    CopyBtn->setEnabled(!rows.empty());
    SaveBtn->setEnabled(!rows.empty());
}

} // namespace zv
