#pragma once

#include <QList>
#include <QListWidget>
#include <QPointer>

class QWheelEvent;

// List of the lesson stream and of the quiz window: transparent by default,
// with a thin blue scroll bar and a fixed wheel step. Item widgets out of
// sight stay hidden and are not placed, so that a long stream costs as much
// per reveal or scroll step as a short one.
class API_MyListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit API_MyListWidget(QWidget *parent = nullptr);
    ~API_MyListWidget() override;

    void doItemsLayout() override;

    // Grey background of the lesson stream.
    void setUI();
    // Transparent background with a white scroll bar, for the quiz window.
    void set_QAList_UI();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;

protected slots:
    void updateEditorGeometries() override;

private:
    Q_DISABLE_COPY(API_MyListWidget)
    bool placesOnlyInSight() const;
    // Rows whose rectangles meet the viewport: [first, last], empty if last < first.
    QPair<int, int> rowsInSight() const;
    void place(const QModelIndex &index);

    QList<QPointer<QWidget>> m_shown;
    // Rows were added at the end since the last layout; the layout that
    // follows places their widgets.
    bool m_appendedSinceLayout = false;
};
