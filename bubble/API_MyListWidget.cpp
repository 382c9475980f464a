/*
 * Lays out, paints and scrolls a plain vertical list from its own table of row sizes, m_rows, so
 * that adding, changing or removing a few rows does not measure the whole list again. Model
 * changes update the table or set m_rowsStale, and syncRows brings it in line before it is read.
 * Positions in the viewport are table positions less the scroll bar values. Row widgets are placed
 * only while in sight and hidden otherwise. In any other view mode, flow, wrapping or grid, the
 * layout, painting and model-change overrides hand over to QListWidget.
 */
#include "bubble/API_MyListWidget.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace
{

// One wheel notch (120 units) moves the stream 48 pixels.
const double kPixelsPerWheelUnit = 0.4;

// The three sheets share one scroll bar, 10 px wide with an 8 px handle and no arrow buttons; only
// the colours differ.
const char kTransparentStyle[] =
    "QListWidget{background-color:rgb(255, 255, 255, 0);border: none;}QScrollBar:vertical{width:"
    "10px;background:rgba(199,246,255,0%);padding-top:15px;padding-bottom:15px;}QScrollBar::"
    "handle:vertical{width:8px;background:rgba(128,208,250,100%); border-radius:4px;}QScrollBar::"
    "handle:vertical:hover{width:8px;background:rgba(95,200,255,100%); border-radius:4px;}"
    "QScrollBar::add-line:vertical{height:0px;width:0px;}QScrollBar::sub-line:vertical{height:0px;"
    "width:0px;}";

const char kStreamStyle[] =
    "QListWidget{background-color:rgba(230, 230, 230,1);border: none;}QScrollBar:vertical{width:"
    "10px;background:rgba(128,208,250,0%);padding-top:15px;padding-bottom:15px;}QScrollBar::"
    "handle:vertical{width:8px;background:rgba(128,208,250,100%); border-radius:4px;}QScrollBar::"
    "handle:vertical:hover{width:8px;background:rgba(95,200,255,100%); border-radius:4px;}"
    "QScrollBar::add-line:vertical{height:0px;width:0px;}QScrollBar::sub-line:vertical{height:0px;"
    "width:0px;}";

const char kQuizStyle[] =
    "QListWidget{background-color:rgba(255, 255, 255,0);border: none;}QScrollBar:vertical{width:"
    "10px;background:rgba(255,0,0,0%);padding-top:15px;padding-bottom:15px;}QScrollBar::handle:"
    "vertical{width:8px;background:rgba(255,255,255,60%); border-radius:4px;}QScrollBar::handle:"
    "vertical:hover{width:8px;background:rgba(230,230,230,80%); border-radius:4px;}QScrollBar::"
    "add-line:vertical{height:0px;width:0px;}QScrollBar::sub-line:vertical{height:0px;width:0px;}";

} // namespace

API_MyListWidget::API_MyListWidget(QWidget *parent) : QListWidget(parent)
{
    setStyleSheet(QString::fromLatin1(kTransparentStyle));
    // The view learns of removals before they happen; the rows go once they are gone.
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &parent) { rowsRemoved(parent); });
    // Sorting or moving rows changes their order but not their number, so the count check in
    // syncRows would miss it; the flag forces a full rebuild.
    const auto rearranged = [this] { m_rowsStale = true; };
    connect(model(), &QAbstractItemModel::layoutChanged, this, rearranged);
    connect(model(), &QAbstractItemModel::rowsMoved, this, rearranged);
}

API_MyListWidget::~API_MyListWidget() = default;

void API_MyListWidget::setUI()
{
    setStyleSheet(QString::fromLatin1(kStreamStyle));
}

void API_MyListWidget::set_QAList_UI()
{
    setStyleSheet(QString::fromLatin1(kQuizStyle));
}

// Decides for the other overrides who owns the layout. It also has a side effect: while QListView
// owns it the table is marked stale, so the first use after switching back measures everything
// again.
bool API_MyListWidget::laysOutRows() const
{
    const bool ours =
        viewMode() == ListMode && flow() == TopToBottom && !isWrapping() && !gridSize().isValid();
    // Changes made while QListView had the rows are not followed here.
    if (!ours)
        m_rowsStale = true;
    return ours;
}

// The rectangle offered to the delegate is the viewport less the spacing on each side: 400 x 300
// with spacing 5 gives 390 x 290. A delegate that wraps text can take its width from it.
QStyleOptionViewItem API_MyListWidget::hintOption() const
{
    QStyleOptionViewItem option = viewOptions();
    const int spacing = this->spacing();
    option.rect = viewport()->rect().adjusted(spacing, spacing, -spacing, -spacing);
    return option;
}

// Without a delegate the size is the invalid QSize().
QSize API_MyListWidget::askHint(int row, const QStyleOptionViewItem &option) const
{
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    QAbstractItemDelegate *delegate = itemDelegate(index);
    return delegate ? delegate->sizeHint(option, index) : QSize();
}

// The expensive path: one delegate call for each row, unless sizes are uniform, when 1000 rows
// cost one call. The incremental handlers below exist to avoid it.
void API_MyListWidget::askAllHints() const
{
    const int rows = model()->rowCount(rootIndex());
    const QStyleOptionViewItem option = hintOption();
    QVector<QSize> hints(rows);
    for (int row = 0; row < rows; ++row) {
        // Like QListView, equal rows take the first row's size.
        hints[row] = uniformItemSizes() && row > 0 ? hints.at(0) : askHint(row, option);
    }
    // The table is rebuilt from nothing, so hidden flags are copied from the view again, once the
    // rows they belong to have been inserted.
    m_rows.clear();
    m_rows.setSpacing(spacing());
    m_rows.insert(0, hints);
    for (int row = 0; row < rows; ++row) {
        if (isRowHidden(row))
            m_rows.setHidden(row, true);
    }
    m_rowsStale = false;
}

// Must run before m_rows is read. When nothing has changed it costs a comparison of counts and no
// delegate call.
void API_MyListWidget::syncRows() const
{
    const int rows = model()->rowCount(rootIndex());
    // Rows announced as going have gone: they leave the layout alone.
    const int going = m_going.second - m_going.first + 1;
    // With 100 rows in the table, rows 0 to 9 going and 90 left in the model, 100 - 10 equals 90
    // and the ten are dropped. While the model still holds all 100 the test fails, so a call in
    // the middle of a removal keeps them. The first condition rules out {-1, -1}, whose length
    // also computes to 1.
    if (m_going.first >= 0 && !m_rowsStale && m_rows.count() - going == rows) {
        m_rows.remove(m_going.first, going);
        m_going = {-1, -1};
    }
    // An unexplained difference in count means a change was not followed, and then only measuring
    // all rows again helps.
    if (m_rowsStale || m_rows.count() != rows)
        askAllHints();
    else
        m_rows.setSpacing(spacing());
}

int API_MyListWidget::contentWidth() const
{
    // Without a horizontal scroll bar QListView gives the content the viewport's width.
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        return viewport()->width();
    // The widest row plus the spacing on both sides: 300 with spacing 5 gives 310.
    return m_rows.widestHint() + 2 * m_rows.spacing();
}

// Rows stretch to the viewport when the content is narrower: content 310, viewport 400 and spacing
// 5 give 390. The table must already be in sync, since neither this nor contentWidth sees to it.
int API_MyListWidget::rowWidth() const
{
    return qMax(contentWidth(), viewport()->width()) - 2 * m_rows.spacing();
}

// Returns -1 for an index that is invalid or belongs to another model, parent or column. It also
// syncs the table, so callers may read m_rows right after a result of 0 or more.
int API_MyListWidget::rowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn())
        return -1;
    syncRows();
    return index.row() < m_rows.count() ? index.row() : -1;
}

// Takes viewport coordinates, with `bottom` exclusive, and returns the first and last row touching
// that band. At offset 200 the band 0 to 100 covers content from 200 to 300. If no row meets it,
// last is first - 1 and a loop over the pair does nothing. Hidden rows can lie inside the range,
// so callers check for them.
QPair<int, int> API_MyListWidget::rowsBetween(int top, int bottom) const
{
    syncRows();
    const int first = m_rows.firstEndingBelow(top + verticalOffset());
    int last = first - 1;
    while (last + 1 < m_rows.count() && m_rows.top(last + 1) < bottom + verticalOffset())
        ++last;
    return {first, last};
}

QRect API_MyListWidget::visualRect(const QModelIndex &index) const
{
    if (!laysOutRows())
        return QListWidget::visualRect(index);
    const int row = rowOf(index);
    // The null rectangle is a signal to callers: scrollTo then does nothing and place hides the
    // row's widget.
    if (row < 0 || m_rows.isHidden(row))
        return QRect();
    return QRect(m_rows.spacing() - horizontalOffset(), m_rows.top(row) - verticalOffset(),
                 rowWidth(), m_rows.height(row));
}

QModelIndex API_MyListWidget::indexAt(const QPoint &point) const
{
    if (!laysOutRows())
        return QListWidget::indexAt(point);
    syncRows();
    const int row = m_rows.rowAt(point.y() + verticalOffset());
    // The reverse of visualRect: x is counted from the row's left edge, so a point in the spacing
    // beside the rows finds no item.
    const int x = point.x() + horizontalOffset() - m_rows.spacing();
    if (row < 0 || x < 0 || x >= rowWidth())
        return QModelIndex();
    return model()->index(row, modelColumn(), rootIndex());
}

int API_MyListWidget::horizontalOffset() const
{
    if (!laysOutRows())
        return QListWidget::horizontalOffset();
    const QScrollBar *bar = horizontalScrollBar();
    // From right to left the bar runs the other way: at its maximum of 80 the offset is 0.
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

int API_MyListWidget::verticalOffset() const
{
    if (!laysOutRows())
        return QListWidget::verticalOffset();
    // The bar counts pixels here, whatever the view's scroll mode, because updateGeometries sets
    // its range in pixels.
    return verticalScrollBar()->value();
}

void API_MyListWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!laysOutRows()) {
        QListWidget::scrollTo(index, hint);
        return;
    }
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    // A row wholly in sight is repainted without moving the stream.
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // The row with its spacing, as QListView scrolls to it.
    const int spacing = m_rows.spacing();
    // Still relative to the viewport, so its edges can be added to the present scroll value as
    // distances.
    const QRect room = rect.adjusted(-spacing, -spacing, spacing, spacing);
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    int value = verticalScrollBar()->value();
    // For a row below the edge, take a viewport 300 high and a room from 275 to 344: 344 - 300 + 1
    // = 45, which brings its last pixel to the bottom edge. If the room is taller than the
    // viewport, qMin picks its top instead, so the row's beginning shows.
    if (hint == PositionAtTop || above)
        value += room.top();
    else if (hint == PositionAtBottom || below)
        value += qMin(room.top(), room.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += room.top() - (area.height() - room.height()) / 2;
    // The scroll bar clamps the value, so a target past either end stops there.
    verticalScrollBar()->setValue(value);
}

QModelIndex API_MyListWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (!laysOutRows())
        return QListWidget::moveCursor(cursorAction, modifiers);
    syncRows();
    const int rows = m_rows.count();
    // Hidden and disabled rows are stepped over by every key.
    const auto usable = [this](int row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        return !m_rows.isHidden(row) && (model()->flags(index) & Qt::ItemIsEnabled);
    };
    // The nearest usable row from `row` on in steps of `step`, or -1.
    const auto seek = [&](int row, int step) {
        for (; row >= 0 && row < rows; row += step) {
            if (usable(row))
                return row;
        }
        return -1;
    };
    const QModelIndex current = currentIndex();
    const int at = rowOf(current);
    int row = -1;
    // Without a current row any cursor key goes to the first usable one.
    if (at < 0) {
        row = seek(0, 1);
    } else {
        switch (cursorAction) {
        case MoveUp:
        case MovePrevious:
            row = seek(at - 1, -1);
            break;
        case MoveDown:
        case MoveNext:
            row = seek(at + 1, 1);
            break;
        case MoveHome:
            row = seek(0, 1);
            break;
        case MoveEnd:
            row = seek(rows - 1, -1);
            break;
        case MovePageUp:
        case MovePageDown: {
            // A page is one viewport height: from a row at 500 in a view 300 high, page down aims
            // at pixel 800. The target is clamped to the content, and qMax keeps the range valid
            // when that is empty.
            const int page = viewport()->height() * (cursorAction == MovePageUp ? -1 : 1);
            const int target =
                m_rows.rowAt(qBound(0, m_rows.top(at) + page, qMax(0, m_rows.contentHeight() - 1)));
            const int step = cursorAction == MovePageUp ? -1 : 1;
            // If the pixel belongs to no row, the search starts at the neighbour. It goes on in
            // the direction of travel, past rows that cannot be used.
            row = seek(target >= 0 ? target : at + step, step);
            break;
        }
        case MoveLeft:
        case MoveRight:
            row = at;
            break;
        }
    }
    // Nothing usable that way, so the cursor stays where it is.
    if (row < 0)
        return current;
    return model()->index(row, modelColumn(), rootIndex());
}

void API_MyListWidget::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!laysOutRows()) {
        QListWidget::setSelection(rect, command);
        return;
    }
    if (!selectionModel())
        return;
    // A band dragged upwards or to the left can have negative sizes; normalizing puts its corners
    // in order.
    const QRect area = rect.normalized();
    int first = -1;
    int last = -1;
    if (state() == DragSelectingState) {
        // A rubber band takes every row it meets.
        const QPair<int, int> rows = rowsBetween(area.top(), area.bottom() + 1);
        first = rows.first;
        last = rows.second;
    } else {
        // A click or a key takes the rows from one corner's row to the other's.
        const QModelIndex from = indexAt(area.topLeft());
        const QModelIndex to = indexAt(area.bottomRight());
        const auto enabled = [this](const QModelIndex &index) {
            return index.isValid() && (model()->flags(index) & Qt::ItemIsEnabled);
        };
        // If either corner misses an enabled row, first stays -1 and the selection is empty.
        if (enabled(from) && enabled(to)) {
            first = qMin(from.row(), to.row());
            last = qMax(from.row(), to.row());
        }
    }
    QItemSelection selection;
    // Rows are added one by one, because a single range from first to last would take in the
    // hidden ones.
    for (int row = first; row >= 0 && row <= last; ++row) {
        if (m_rows.isHidden(row))
            continue;
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        selection.merge(QItemSelection(index, index), QItemSelectionModel::Select);
    }
    // Called for an empty selection too: a command that includes clearing then deselects what was
    // selected.
    selectionModel()->select(selection, command);
}

void API_MyListWidget::paintEvent(QPaintEvent *event)
{
    if (!laysOutRows()) {
        QListWidget::paintEvent(event);
        return;
    }
    // The rows in the damaged band, painted as QListView paints them.
    QStyleOptionViewItem option = viewOptions();
    const QStyle::State viewState = option.state;
    const bool enabled = viewState & QStyle::State_Enabled;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    // The hovered row is found once for the whole pass, from the cursor's present position.
    const QModelIndex hover = viewport()->underMouse()
                                  ? indexAt(viewport()->mapFromGlobal(QCursor::pos()))
                                  : QModelIndex();
    const QItemSelectionModel *selections = selectionModel();
    QPainter painter(viewport());
    const QRect damaged = event->rect();
    // QRect::bottom() is the last pixel inside, while rowsBetween wants the first one outside,
    // hence the + 1.
    const QPair<int, int> rows = rowsBetween(damaged.top(), damaged.bottom() + 1);
    for (int row = rows.first; row <= rows.second; ++row) {
        if (m_rows.isHidden(row))
            continue;
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        // One option object serves all rows, so each begins from the view's own state; otherwise
        // selection or focus would carry over to the next row.
        option.state = viewState;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            QPalette::ColorGroup group = QPalette::Normal;
            if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                option.state &= ~QStyle::State_Enabled;
                group = QPalette::Disabled;
            }
            // Set for enabled rows as well, since the row before may have left the disabled
            // colours behind.
            option.palette.setCurrentColorGroup(group);
        }
        if (focus && index == current) {
            option.state |= QStyle::State_HasFocus;
            if (state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hover);
        if (alternatingRowColors()) {
            option.features.setFlag(QStyleOptionViewItem::Alternate, row % 2 == 1);
            const QStyle::State itemState = option.state;
            // The alternating background is drawn without the selected state. The state is then
            // restored, so the delegate still paints the selection.
            option.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            option.state = itemState;
        }
        if (QAbstractItemDelegate *delegate = itemDelegate(index))
            delegate->paint(&painter, option, index);
    }
}

void API_MyListWidget::updateGeometries()
{
    if (!laysOutRows()) {
        QListWidget::updateGeometries();
        return;
    }
    syncRows();
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    // With nothing to show both ranges collapse, and hint(0) below is asked only when a first row
    // exists.
    if (geometry().isEmpty() || m_rows.count() == 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        // Steps of the first row, as QListView takes them.
        const QSize step = m_rows.hint(0);
        const int spacing = m_rows.spacing();
        const QSize content(contentWidth(), m_rows.contentHeight());
        // The viewport's size as if no scroll bar were shown, so the decision does not depend on
        // which bars are visible now.
        const QSize room = maximumViewportSize();
        // Two scroll bars that each show only for the other's room would
        // take turns for ever; one that is not needed stays away.
        const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                  horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        const bool wantsHorizontal = content.width() > room.width();
        // A needed horizontal bar takes height from the rows: content 295 high fits a room of 300,
        // but not the 290 left by a bar of 10.
        const bool wantsVertical =
            content.height() >
            room.height() - (wantsHorizontal ? horizontal->sizeHint().height() : 0);
        horizontal->setSingleStep(step.width() + spacing);
        horizontal->setPageStep(viewport()->width());
        if (bothAsNeeded && !wantsHorizontal)
            horizontal->setRange(0, 0);
        else
            horizontal->setRange(0, content.width() - viewport()->width());
        // The range ends where the last pixel meets the bottom edge: content 2000 in a viewport of
        // 300 gives 0 to 1700. For shorter content the difference is negative, and the scroll bar
        // raises its maximum to 0.
        vertical->setSingleStep(step.height() + spacing);
        vertical->setPageStep(viewport()->height());
        if (bothAsNeeded && !wantsVertical)
            vertical->setRange(0, 0);
        else
            vertical->setRange(0, content.height() - viewport()->height());
    }
    // The base class updates the child widgets, so it follows the new ranges. QListWidget's
    // version is passed over because it would set ranges from QListView's own layout.
    QAbstractItemView::updateGeometries();
}

void API_MyListWidget::doItemsLayout()
{
    if (!laysOutRows()) {
        QListWidget::doItemsLayout();
        return;
    }
    // Any other layout is asked for in full: a setting, delegate or hidden row
    // may have changed a hint.
    const bool widgetOnly = m_layoutForWidgetOnly;
    // The flag holds for one layout. It is set in dataChanged and cleared here, so the next
    // request measures all rows again.
    m_layoutForWidgetOnly = false;
    if (widgetOnly)
        syncRows();
    else
        askAllHints();
    QAbstractItemView::doItemsLayout();
}

void API_MyListWidget::reset()
{
    // Cleared before the base class resets, so that anything it asks of this view meanwhile finds
    // a stale table and no remembered widgets.
    m_rowsStale = true;
    m_going = {-1, -1};
    m_shown.clear();
    m_rowWidgets.clear();
    QListWidget::reset();
}

bool API_MyListWidget::event(QEvent *event)
{
    // The flags are set before the base class handles the event, as that may already ask for a
    // layout.
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        // Rows that show text change size with these.
        m_rowsStale = true;
        // A layout still waiting for a new row widget becomes a full one.
        m_layoutForWidgetOnly = false;
        break;
    default:
        break;
    }
    return QListWidget::event(event);
}

void API_MyListWidget::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (!laysOutRows()) {
        QListWidget::rowsInserted(parent, start, end);
        return;
    }
    // The table takes the rows only if exactly these are missing: 100 rows known, 100 to 109
    // inserted and 110 in the model. If a sync in between has already counted them, the sum is
    // 120, and the table is marked stale instead of taking them twice.
    if (parent == rootIndex() && !m_rowsStale &&
        m_rows.count() + end - start + 1 == model()->rowCount(rootIndex())) {
        const QStyleOptionViewItem option = hintOption();
        QVector<QSize> hints;
        hints.reserve(end - start + 1);
        for (int row = start; row <= end; ++row)
            hints.append(uniformItemSizes() && m_rows.count() > 0 ? m_rows.hint(0)
                                                                  : askHint(row, option));
        // Only the new rows were measured; `start` may lie anywhere, so older rows can go in at
        // the top.
        m_rows.insert(start, hints);
    } else {
        m_rowsStale = true;
    }
    // QListView would lay every row out again; only the new ones needed it.
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void API_MyListWidget::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    if (!laysOutRows()) {
        QListWidget::rowsAboutToBeRemoved(parent, start, end);
        return;
    }
    // QListView would lay every row out again once they are gone.
    if (parent == rootIndex()) {
        // Synced while the model still holds the rows, so that start and end mean the same rows in
        // the table. This also finishes an earlier removal before m_going is overwritten.
        syncRows();
        m_going = {start, end};
    }
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

// Reached through the connection in the constructor, when the model's count has dropped and
// syncRows can take the announced rows out.
void API_MyListWidget::rowsRemoved(const QModelIndex &parent)
{
    if (!laysOutRows() || parent != rootIndex())
        return;
    syncRows();
    // If syncRows rebuilt the whole table, the range is still set; left there, it could later
    // remove rows that exist.
    m_going = {-1, -1};
    updateGeometries();
    viewport()->update();
}

void API_MyListWidget::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QVector<int> &roles)
{
    if (!laysOutRows()) {
        QListWidget::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // QListView would lay every row out again; the changed rows are asked here.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    if (!topLeft.isValid() || topLeft.parent() != rootIndex())
        return;
    syncRows();
    bool moved = false;
    const QStyleOptionViewItem option = hintOption();
    const int last = qMin(bottomRight.row(), m_rows.count() - 1);
    // setHint stands before `|| moved` so that it runs for each changed row; the other way round
    // the first change would stop further updates. With uniform sizes nothing is measured.
    for (int row = topLeft.row(); row <= last && !uniformItemSizes(); ++row)
        moved = m_rows.setHint(row, askHint(row, option)) || moved;
    if (moved) {
        updateGeometries();
        viewport()->update();
    }
    // Only a change of one single index can announce a new row widget. m_rowWidgets remembers
    // those already met, so later data changes in the row do not repeat the step.
    QWidget *widget = topLeft == bottomRight ? indexWidget(topLeft) : nullptr;
    if (widget && !m_rowWidgets.contains(widget)) {
        // A row widget has just been set, and the view asks for a layout
        // for it next; one asked for before, for any other reason, runs now.
        executeDelayedItemsLayout();
        m_rowWidgets.insert(widget);
        // Set only after the pending layout has run; set earlier, it would let that layout skip
        // measuring rows it was asked for.
        m_layoutForWidgetOnly = true;
    }
    // A new row widget is shown where it was made: put it in its row, or out of sight.
    if (widget) {
        // The table already holds the changed height here, so the widget is judged by its row's
        // new position.
        const QPair<int, int> sight = rowsBetween(0, viewport()->height());
        if (topLeft.row() >= sight.first && topLeft.row() <= sight.second)
            place(topLeft);
        else
            widget->hide();
    }
}

void API_MyListWidget::scrollContentsBy(int dx, int dy)
{
    if (!laysOutRows()) {
        QListWidget::scrollContentsBy(dx, dy);
        return;
    }
    // Scrolling the viewport's pixels only: moving every row widget of a long
    // stream is what made scrolling slow; the ones in sight are placed next.
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy, viewport()->rect());
    // The scroll bar has its new value by now, so the rows in sight are those after the scroll.
    updateEditorGeometries();
}

void API_MyListWidget::place(const QModelIndex &index)
{
    QWidget *editor = indexWidget(index);
    if (!editor)
        return;
    QStyleOptionViewItem option = viewOptions();
    option.rect = visualRect(index);
    // A hidden row has no rectangle, so its widget must not stay visible.
    if (!option.rect.isValid()) {
        editor->hide();
        return;
    }
    editor->show();
    if (QAbstractItemDelegate *delegate = itemDelegate(index))
        delegate->updateEditorGeometry(editor, option, index);
    // dataChanged and updateEditorGeometries can both place the same widget; it is listed once.
    if (!m_shown.contains(editor))
        m_shown.append(editor);
}

void API_MyListWidget::updateEditorGeometries()
{
    if (!laysOutRows()) {
        QListWidget::updateEditorGeometries();
        return;
    }
    const QPair<int, int> sight = rowsBetween(0, viewport()->height());
    QList<QPointer<QWidget>> before;
    // m_shown is emptied and refilled by place. If rows 5 to 8 were in sight and now 7 to 10 are,
    // the widgets of 5 and 6 are in `before` only and get hidden. The work depends on the rows in
    // sight, not on the length of the stream.
    before.swap(m_shown);
    for (int row = sight.first; row <= sight.second; ++row)
        place(model()->index(row, modelColumn(), rootIndex()));
    for (const QPointer<QWidget> &editor : qAsConst(before)) {
        // The QPointer is null if the widget was deleted in the meantime.
        if (editor && !m_shown.contains(editor))
            editor->hide();
    }
}

void API_MyListWidget::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        QScrollBar *bar = verticalScrollBar();
        // Turning the wheel up gives a positive delta and a smaller value: 120 units take the bar
        // from 500 to 452. The cast drops fractions, so 1 or 2 units do not move it.
        bar->setValue(bar->value() - int(delta * kPixelsPerWheelUnit));
    }
    // The stream scrolls only by our step; nothing reaches the parent.
    event->accept();
}
