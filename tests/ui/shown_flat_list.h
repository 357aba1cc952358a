/*
 * Shows a FlatListView over a model of any number of rows, for tests of selection and of how much
 * the view reads. The model computes its texts on request and notes the highest row asked for, so
 * a test can tell whether the list read far beyond what it shows.
 */
#pragma once

#include "framework/widgets/flat_list_view.h"

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

#include <algorithm>
#include <vector>

// Rows made from their numbers, so a model of millions holds nothing.
class NumberedRows : public QAbstractTableModel {
public:
    explicit NumberedRows(int rows) : m_rows(rows) {}

    // The count changes between the begin and end calls, so attached views drop their old indexes
    // and selection.
    void SetRows(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Noted before the role is looked at, so a request for a font or colour counts too.
        highestRowRead = std::max(highestRowRead, index.row());
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("%1 %2").arg(index.column() == 0 ? "Headline" : "Seen").arg(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == 0 ? QStringLiteral("Headline") : QStringLiteral("First seen");
    }

    // The last row any view has read since the test set it back to -1.
    mutable int highestRowRead = -1;

private:
    int m_rows;
};

// A list as the window makes it: whole rows, many selected at once.
struct ShownList {
    explicit ShownList(int rows) : model(rows)
    {
        list.setModel(&model);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.resize(400, 300);
        list.show();
        // Waits for the window system, so tests start with a list that is laid out and painted.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
    }

    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (const QItemSelectionRange& range : list.selectionModel()->selection()) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
        }
        // Ranges come in no promised order: 7 to 8 and then 2 give 2, 7, 8.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Declared before the list, so it is destroyed after the view that uses it.
    NumberedRows model;
    FlatListView list;
};
