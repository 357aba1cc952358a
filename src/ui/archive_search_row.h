#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The row above the archive list: the search field, with its clear button,
// and how many links the list shows of how many the archive holds. Escape
// in a field with text clears it; in an empty field it goes on to the
// window.
class ArchiveSearchRow : public QWidget {
public:
    // A new row, owned by `window`.
    static ArchiveSearchRow& AddTo(QWidget& window);

    QLineEdit& Field() const { return *m_field; }
    // "12 of 104,233", in the user's locale.
    void ShowCount(int shown, int total);
    void ClearCount();

private:
    explicit ArchiveSearchRow(QWidget& window);

    QLineEdit* m_field;
    QLabel* m_count;
};
