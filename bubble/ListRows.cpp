/*
 * Keeps the row positions of a one-column list and finds the row at a given height. Changes are
 * stored at once but merely lower m_summed, the number of tops still valid; the queries call
 * sumTops, which sums on from there as far as they need. The widest hint is cached in the same
 * spirit, with -1 meaning that it must be searched for again.
 */
#include "bubble/ListRows.h"

#include <algorithm>

void ListRows::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    keepTopsUpTo(0);
}

void ListRows::clear()
{
    m_hints.clear();
    m_hidden.clear();
    m_widest = 0;
    keepTopsUpTo(0);
}

void ListRows::insert(int row, const QVector<QSize> &hints)
{
    if (hints.isEmpty())
        return;
    // A row outside the list is clamped: in a list of 3, row 99 appends and row -1 puts the hints
    // in front.
    row = qBound(0, row, count());
    m_hints.insert(row, hints.size(), QSize());
    std::copy(hints.cbegin(), hints.cend(), m_hints.begin() + row);
    m_hidden.insert(row, hints.size(), false);
    if (m_widest >= 0) {
        for (const QSize &hint : hints)
            m_widest = qMax(m_widest, hint.width());
    }
    keepTopsUpTo(row);
}

void ListRows::remove(int row, int count)
{
    if (row < 0 || count <= 0 || row + count > this->count())
        return;
    m_hints.remove(row, count);
    m_hidden.remove(row, count);
    m_widest = -1;
    keepTopsUpTo(row);
}

bool ListRows::setHint(int row, const QSize &hint)
{
    const QSize before = m_hints.at(row);
    if (before == hint)
        return false;
    m_hints[row] = hint;
    // A hidden row takes no room, so its new hint is stored but moves nothing.
    if (m_hidden.at(row))
        return false;
    // If the widest row shrinks, the next widest is unknown, so the cache is dropped.
    if (m_widest >= 0 && hint.width() >= m_widest)
        m_widest = hint.width();
    else if (before.width() >= m_widest)
        m_widest = -1;
    if (hint.height() != before.height())
        keepTopsUpTo(row);
    return true;
}

bool ListRows::setHidden(int row, bool hidden)
{
    if (m_hidden.at(row) == hidden)
        return false;
    m_hidden[row] = hidden;
    m_widest = -1;
    keepTopsUpTo(row);
    return true;
}

int ListRows::top(int row) const
{
    sumTops(row + 1);
    return m_tops.at(row);
}

int ListRows::contentHeight() const
{
    // With spacing 5 and two rows of height 20 the tops are 5 and 35 and the end entry is 65, so
    // the height is 60.
    if (m_hints.isEmpty())
        return 0;
    // The last row's spacing below it counts once, not twice.
    return top(count()) - m_spacing;
}

int ListRows::widestHint() const
{
    if (m_widest < 0) {
        m_widest = 0;
        for (int row = 0; row < count(); ++row) {
            if (!m_hidden.at(row))
                m_widest = qMax(m_widest, m_hints.at(row).width());
        }
    }
    return m_widest;
}

int ListRows::firstEndingBelow(int y) const
{
    sumTops(count() + 1);
    // Bottoms never decrease down the column, so the first one below y is
    // found by halving.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_tops.at(middle) + height(middle) <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int ListRows::rowAt(int y) const
{
    // This also sums every top, so m_tops can be read directly below.
    const int row = firstEndingBelow(y);
    if (row < count() && !m_hidden.at(row) && m_tops.at(row) <= y)
        return row;
    return -1;
}

void ListRows::sumTops(int rows) const
{
    rows = qMin(rows, count() + 1);
    if (m_tops.size() != count() + 1)
        m_tops.resize(count() + 1);
    m_tops[0] = m_spacing;
    for (; m_summed < rows; ++m_summed) {
        const int above = m_summed - 1;
        m_tops[m_summed] = m_tops.at(above) +
                           (m_hidden.at(above) ? 0 : m_hints.at(above).height() + 2 * m_spacing);
    }
}

// A row's top depends on the rows above it, so a change in row 2 leaves tops 0 to 2 valid and
// m_summed at 3 or less. It stays at least 1 because sumTops writes the first top itself.
void ListRows::keepTopsUpTo(int row)
{
    // Rows up to `row` start where they did; everything below is summed again.
    m_summed = qMax(1, qMin(m_summed, row + 1));
}
