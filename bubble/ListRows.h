#pragma once

#include <QSize>
#include <QVector>

// Rows of a list laid out down one column, the way QListView places them:
// the first row `spacing` below the top, `2 * spacing` between rows, a hidden
// row taking no room. Tops are summed lazily from the first row that changed,
// so a row added at the end costs the same in a long list as in a short one.
class ListRows
{
public:
    int count() const { return m_hints.size(); }
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    void clear();
    // Rows put in before `row`, one per hint, shown.
    void insert(int row, const QVector<QSize> &hints);
    void remove(int row, int count);
    // True when the row's room changed.
    bool setHint(int row, const QSize &hint);
    bool setHidden(int row, bool hidden);

    QSize hint(int row) const { return m_hints.at(row); }
    bool isHidden(int row) const { return m_hidden.at(row); }
    // Content position of the row's top edge, and its height (0 when hidden).
    int top(int row) const;
    int height(int row) const { return m_hidden.at(row) ? 0 : m_hints.at(row).height(); }
    // From the top of the first row's spacing to the bottom of the last row's.
    int contentHeight() const;
    // Widest hint of a shown row; 0 without any.
    int widestHint() const;

    // First row whose bottom edge lies below `y`: the first row that can be
    // seen from `y` downwards. count() when there is none.
    int firstEndingBelow(int y) const;
    // The shown row covering `y`, or -1 (above, below, or in the spacing).
    int rowAt(int y) const;

private:
    void sumTops(int rows) const;
    void keepTopsUpTo(int row);

    QVector<QSize> m_hints;
    QVector<bool> m_hidden;
    int m_spacing = 0;
    // m_tops[r] is row r's top for r < m_summed; m_tops[count()] ends the last row.
    mutable QVector<int> m_tops{0};
    mutable int m_summed = 1;
    mutable int m_widest = -1;
};
