#pragma once

#include "bubble/ListRows.h"

#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSet>

class QWheelEvent;

// List of the lesson stream and of the quiz window: transparent by default,
// with a thin blue scroll bar and a fixed wheel step.
//
// A stream grows by a row per reveal and may hold a thousand of them. QListView
// lays every row out again and moves every row widget whenever one row comes
// or the list scrolls, so the rows of a single unwrapped column are placed
// here instead: each row keeps its top, a row that comes or changes moves only
// the tops below it, and only the row widgets in sight are shown and placed.
// Any other arrangement (icons, wrapping, a grid) is left to QListView.
class API_MyListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit API_MyListWidget(QWidget *parent = nullptr);
    ~API_MyListWidget() override;

    // Grey background of the lesson stream.
    void setUI();
    // Transparent background with a white scroll bar, for the quiz window.
    void set_QAList_UI();

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;

protected slots:
    void updateEditorGeometries() override;

private:
    Q_DISABLE_COPY(API_MyListWidget)
    // Rows run down one unwrapped column, sized by their hints.
    bool laysOutRows() const;
    // The layout matches the model again: every hint asked for when unsure.
    void syncRows() const;
    void askAllHints() const;
    QSize askHint(int row, const QStyleOptionViewItem &option) const;
    QStyleOptionViewItem hintOption() const;
    void rowsRemoved(const QModelIndex &parent);
    // Width of every row and of the content, as QListView makes them.
    int contentWidth() const;
    int rowWidth() const;
    // Rows meeting the viewport's [top, bottom) band: [first, last].
    QPair<int, int> rowsBetween(int top, int bottom) const;
    int rowOf(const QModelIndex &index) const;
    void place(const QModelIndex &index);

    mutable ListRows m_rows;
    // The layout may not match the model: every hint is asked for again.
    mutable bool m_rowsStale = true;
    // Rows the model is taking out, [first, last]; -1 when none.
    mutable QPair<int, int> m_going{-1, -1};
    // The layout asked for next only follows a row widget's arrival: it need
    // not ask every row for its hint again.
    bool m_layoutForWidgetOnly = false;
    // Row widgets seen arriving. An address taken again by a later widget
    // only costs that widget's layout a full ask.
    QSet<const QWidget *> m_rowWidgets;
    QList<QPointer<QWidget>> m_shown;
};
