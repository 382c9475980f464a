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
