#include "bubble/API_MyListWidget.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace
{

// One wheel notch (120 units) moves the stream 48 pixels.
const double kPixelsPerWheelUnit = 0.4;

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

bool API_MyListWidget::placesOnlyInSight() const
{
    // Rows run down in order only in a single unwrapped column.
    return viewMode() == ListMode && flow() == TopToBottom && !isWrapping() && model() &&
           model()->columnCount(rootIndex()) == 1;
}

QPair<int, int> API_MyListWidget::rowsInSight() const
{
    const int rows = model()->rowCount(rootIndex());
    const int height = viewport()->height();
    // First row whose bottom is inside or below the top edge.
    int low = 0;
    int high = rows;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (visualRect(model()->index(middle, 0, rootIndex())).bottom() < 0)
            low = middle + 1;
        else
            high = middle;
    }
    int last = low - 1;
    while (last + 1 < rows && visualRect(model()->index(last + 1, 0, rootIndex())).top() < height)
        ++last;
    return {low, last};
}

void API_MyListWidget::place(const QModelIndex &index)
{
    QWidget *editor = indexWidget(index);
    if (!editor)
        return;
    QStyleOptionViewItem option = viewOptions();
    option.rect = visualRect(index);
    if (!option.rect.isValid()) {
        editor->hide();
        return;
    }
    editor->show();
    if (QAbstractItemDelegate *delegate = itemDelegate(index))
        delegate->updateEditorGeometry(editor, option, index);
    if (!m_shown.contains(editor))
        m_shown.append(editor);
}

void API_MyListWidget::updateEditorGeometries()
{
    if (!placesOnlyInSight()) {
        QListWidget::updateEditorGeometries();
        return;
    }
    // A posted layout places the editors again when it runs.
    executeDelayedItemsLayout();
    const QPair<int, int> sight = rowsInSight();
    QList<QPointer<QWidget>> before;
    before.swap(m_shown);
    for (int row = sight.first; row <= sight.second; ++row)
        place(model()->index(row, 0, rootIndex()));
    for (const QPointer<QWidget> &editor : qAsConst(before)) {
        if (editor && !m_shown.contains(editor))
            editor->hide();
    }
}

void API_MyListWidget::doItemsLayout()
{
    m_appendedSinceLayout = false;
    QListWidget::doItemsLayout();
}

void API_MyListWidget::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListWidget::rowsInserted(parent, start, end);
    // Only rows added after the others: a row put in above keeps its
    // widget placed at once (the stream keeps its place by the scroll bar).
    m_appendedSinceLayout = start > 0 && end == model()->rowCount(parent) - 1;
}

void API_MyListWidget::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    if (placesOnlyInSight())
        updateEditorGeometries();
}

void API_MyListWidget::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QVector<int> &roles)
{
    QListWidget::dataChanged(topLeft, bottomRight, roles);
    // A new item widget is shown where it was made; put it in its row, or
    // out of sight.
    if (topLeft != bottomRight || !topLeft.isValid() || !placesOnlyInSight())
        return;
    QWidget *editor = indexWidget(topLeft);
    if (!editor)
        return;
    // Laying out here would make the view lay every row out a second time
    // for the same new widget; the pending layout places it.
    if (m_appendedSinceLayout) {
        editor->hide();
        return;
    }
    executeDelayedItemsLayout();
    const QPair<int, int> sight = rowsInSight();
    if (topLeft.row() >= sight.first && topLeft.row() <= sight.second)
        place(topLeft);
    else
        editor->hide();
}

void API_MyListWidget::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() - int(delta * kPixelsPerWheelUnit));
    }
    // The stream scrolls only by our step; nothing reaches the parent.
    event->accept();
}
