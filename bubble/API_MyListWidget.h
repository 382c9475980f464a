#pragma once

#include <QListWidget>

class QWheelEvent;

// List of the lesson stream and of the quiz window: transparent by default,
// with a thin blue scroll bar and a fixed wheel step.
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

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    Q_DISABLE_COPY(API_MyListWidget)
};
