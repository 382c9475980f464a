/*
 * Shows the classes of one subject part as a scrolling list with an introduction panel, and opens
 * the chosen class as a bubble or slide lesson. One flag, m_bubbleShown, picks the folder the
 * catalogue and pictures come from and the table progress is read from, so it has to be set before
 * any of them is loaded. Selecting an entry records the current class and its index, and entering
 * uses that record. The window hides while a lesson runs and comes back, with the marks read
 * again, when the lesson closes. Leaving shows the parent window, removes the temporary copies and
 * deletes this window.
 */
#include "course/Window_ClassList.h"
#include "app/FullScreen.h"

#include "app/PageBackground.h"
#include "app/TextFit.h"
#include "course/CourseStore.h"
#include "app/Settings.h"
#include "bubble/Learning_BubbleMode.h"
#include "course/Frame_Catalog.h"
#include "slides/Learning_PowerPointMode.h"
#include "ui_Window_ClassList.h"

#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// The list is transparent so the background painted by paintEvent shows through, and the scroll
// bar's arrow buttons are shrunk to nothing.
const char kListStyle[] =
    "QListWidget{background-color:transparent;border:none;}"
    "QScrollBar:vertical{width:10px;background:transparent;}"
    "QScrollBar::handle:vertical{background:rgba(255,255,255,40%);border-radius:5px;}"
    "QScrollBar::handle:vertical:hover{background:rgba(255,255,255,100%);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;width:0px;}";

} // namespace

ClassList::ClassList(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::ClassList),
      m_background(QStringLiteral(":/UI/classList/background_img.png"))
{
    ui->setupUi(this);
    // Qt applies this when a close is accepted. closeEvent ignores its event, so the deletion
    // comes from deleteLater in on_btn_back_clicked.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(API_MyDataPool::global_font_size_G);
    m_clickGuard = new clickTime(this);
    m_subject = API_MyDataPool::current_subject_name_G;
    m_part = API_MyDataPool::current_part_name_G;
    m_coursePath = m_pool.coursePath();

    m_storedMode = m_lite.InquireDB_MODE(API_MyDataPool::user_name_G, m_subject, m_part);
    // Slides are shown whatever mode is stored when the part has no bubble catalogue. The flag is
    // settled here because the catalogue path, the switch picture and the progress table below
    // depend on it.
    m_bubbleShown = hasBubbleCatalogue() && m_storedMode == API_MyDataPool::Text;
    m_catalog = m_api.GetCatalog(modePath(m_bubbleShown), QStringLiteral("class"));

    setupWidgets();
    buildEntries();

    // Hiding the switch also turns mode changes off: the mouse and key handlers both test
    // isHidden() on it.
    if (!hasBubbleCatalogue()) {
        ui->label->hide();
        ui->btn_switch->hide();
    }
}

ClassList::~ClassList() = default;

QString ClassList::partPath() const
{
    return CourseStore::partFolder(m_coursePath, m_subject, m_part);
}

QString ClassList::modePath(bool bubble) const
{
    return CourseStore::modeFolder(m_coursePath, m_subject, m_part,
        API_MyAPI::GetLearningModeDirName(bubble ? API_MyDataPool::Text : API_MyDataPool::PPT));
}

bool ClassList::hasBubbleCatalogue() const
{
    // Tests for the catalogue file itself, so a bubble folder without catalog.txt counts as having
    // no bubble mode.
    return QFileInfo(modePath(true) + QStringLiteral("/catalog.txt")).isFile();
}

void ClassList::setupWidgets()
{
    const QColor white(255, 255, 255);

    m_partTitle = new QLabel(this);
    m_api.setlabelText(m_partTitle, white, m_api.designFont(API_MyDataPool::g_fontName, 30),
                       CourseStore::displayName(m_part));
    // Centred in the full-screen width the window is shown at.
    m_partTitle->move((m_pool.screenWidth() - m_partTitle->width()) / 2, 15);

    m_api.btnStyleSheet(ui->btn_back, 55, 16, QStringLiteral(":/UI/select/back.png"),
                        QStringLiteral(":/UI/select/back_hover.png"),
                        QStringLiteral(":/UI/select/back.png"));

    ui->btn_back->setAccessibleName(tr("Back"));
    showSwitchPicture();
    // The window's press handler tells the two halves apart.
    ui->btn_switch->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_api.setlabelText(ui->label, white, m_api.designFont(API_MyDataPool::g_fontName, 18),
                       tr("Model"));
    m_api.setSizePos(ui->label, QStringLiteral("pos"), 1600, 30, 0, 0);

    m_btnEnter = new QPushButton(ui->centralwidget);
    const QString enterPicture = QStringLiteral(":/UI/classList/enter_button.png");
    m_api.btnStyleSheet(m_btnEnter, 1680, 920, enterPicture, enterPicture, enterPicture);
    m_btnEnter->setFont(m_api.designFont(API_MyDataPool::g_fontName, 25));
    m_btnEnter->setText(tr("Enter"));
    connect(m_btnEnter, &QPushButton::clicked, this, &ClassList::slot_btn_enter_clicked);

    QListWidget *list = ui->listWidget;
    // The window takes the keys (keyPressEvent); the list would eat the arrows.
    list->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    m_api.setSizePos(list, QStringLiteral("all"), 30, 110, 560, 910);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSpacing(5);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QString::fromLatin1(kListStyle));

    m_api.lableStySheet(ui->label_introduce, 620, 115,
                        QStringLiteral(":/UI/classList/introduce_background.png"));
    ui->label_introduce->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read after the panel has been placed, since the title and the picture area below take their
    // position and width from it.
    const QRect panel = ui->label_introduce->geometry();

    const QFont titleFont = m_api.designFont(API_MyDataPool::catalog_font, 30);
    ui->label_title->setFont(titleFont);
    QPalette palette = ui->label_title->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(white, Qt::SolidPattern));
    ui->label_title->setPalette(palette);
    ui->label_title->setAlignment(Qt::AlignCenter);
    ui->label_title->setFixedSize(panel.width(), QFontMetrics(titleFont).height());
    ui->label_title->move(panel.x(), panel.y() + int(40.0f * m_api.fx));

    // Scaled like the panel, so the picture stays inside it on smaller screens.
    ui->widget->setFixedSize(panel.width(), int(760.0f * m_api.fy));
    ui->widget->move(panel.x(), int(240.0f * m_api.fyPos));
    ui->label_pic->setScaledContents(true);
}

void ClassList::showSwitchPicture()
{
    const QString picture = m_bubbleShown ? QStringLiteral(":/UI/classList/bubble_btn.png")
                                          : QStringLiteral(":/UI/classList/ppt_btn.png");
    m_api.btnStyleSheet(ui->btn_switch, 1730, 10, picture, picture, picture);
    ui->btn_switch->setAccessibleName(tr("Model"));
    // Grown for a finger on a small screen, it must still end on the screen.
    const int right = m_pool.screenWidth() - 4;
    // QRect::right() is left + width - 1, hence the + 1 in the move. On a 1920 wide screen the
    // limit is 1916, and a button 150 wide that passes it moves to x = 1767 and ends exactly at
    // 1916.
    if (ui->btn_switch->geometry().right() > right)
        ui->btn_switch->move(right + 1 - ui->btn_switch->width(), ui->btn_switch->y());
}

void ClassList::buildEntries()
{
    for (int i = 0; i < m_catalog.size(); ++i) {
        // The index i is at once the catalogue position, the list row and the number the entry
        // sends back in signal_clicked, so rows must be added in catalogue order without gaps.
        auto *entry = new catalog(i, m_subject, m_part, m_catalog.at(i), this);
        connect(entry, &catalog::signal_clicked, this, &ClassList::slot_itemClicked);
        connect(entry, &catalog::signal_DoubleClick, this, &ClassList::slot_btn_enter_clicked);
        connect(this, &ClassList::sigal_resetListButton, entry, &catalog::resetBtnStatus);

        auto *item = new QListWidgetItem;
        // The item takes no part in Qt's own selection; the selected look comes from the entry's
        // pressed picture.
        item->setFlags(Qt::NoItemFlags);
        // The item has no content of its own, so the row gets its size from the entry, which the
        // constructor has already fixed.
        item->setSizeHint(entry->size());
        ui->listWidget->addItem(item);
        // The list takes ownership of the entry here, so clearing the list also disposes of the
        // entries and their connections.
        ui->listWidget->setItemWidget(item, entry);
    }
    refreshProgress();
    if (!m_catalog.isEmpty())
        selectEntry(0);
}

// Selection from code and from the arrow keys. An index without a row yields a null item and
// changes nothing, so the current class stays as it was.
void ClassList::selectEntry(int index)
{
    QListWidgetItem *item = ui->listWidget->item(index);
    auto *entry = item ? qobject_cast<catalog *>(ui->listWidget->itemWidget(item)) : nullptr;
    if (!entry)
        return;
    // The reset reaches the whole list, this entry included, so it has to come before
    // setSelected(true).
    emit sigal_resetListButton();
    entry->setSelected(true);
    ui->listWidget->scrollToItem(item);
    showIntroduce(index);
}

void ClassList::refreshProgress()
{
    // Each mode keeps its own progress: bubble progress is under the subject's name, slide
    // progress under the name slideTable makes from it.
    const QString table = m_bubbleShown ? m_subject : API_MySQLite::slideTable(m_subject);
    const QString &user = API_MyDataPool::user_name_G;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        auto *entry = qobject_cast<catalog *>(ui->listWidget->itemWidget(ui->listWidget->item(row)));
        if (!entry)
            continue;
        const int status = m_lite.InquireDB_CLASS(user, table, m_part, entry->className(),
                                                  m_lite.fieldSuffixes.at(0));
        const int page = m_lite.InquireDB_CLASS(user, table, m_part, entry->className(),
                                                m_lite.fieldSuffixes.at(1));
        // Suffix 0 supplied the status and suffix 1 the page. Status 0 with page 3 gives the
        // started mark, status 1 the finished mark, and a negative value in either gives none.
        entry->setProgress(catalog::progressFor(status, page));
    }
}

// Besides filling the panel, this sets the class that entering will open, so both ways of
// selecting an entry pass through here. An index outside the catalogue gives an empty class name,
// which slot_btn_enter_clicked refuses.
void ClassList::showIntroduce(int index)
{
    m_currentIndex = index;
    m_currentClass = m_catalog.value(index);
    const QString title = CourseStore::displayName(m_currentClass);
    const int panelWidth = ui->label_introduce->width();
    ui->label_title->setText(title);
    ui->label_title->setAlignment(Qt::AlignCenter);
    ui->label_title->setFixedSize(panelWidth, QFontMetrics(ui->label_title->font()).height());
    TextFit::fitLabel(ui->label_title, title, panelWidth, 2, Qt::AlignCenter);

    // The path needs the raw catalogue name, underscores included; the display name is for the
    // title. Class "A_1" looks for "A_1/icon/A_1.png.et" under the mode folder.
    const QString source = CourseStore::classFolder(modePath(m_bubbleShown), m_currentClass)
        + QStringLiteral("/icon/") + m_currentClass + QStringLiteral(".png.et");
    const QString picture = m_api.DocDecrypt(source);
    const QImage image = picture.isEmpty() ? QImage() : QImage(picture);
    // A missing or unreadable picture just empties the panel. The class is already current by now
    // and can still be entered.
    if (image.isNull()) {
        ui->label_pic->clear();
        return;
    }
    ui->label_pic->setPixmap(QPixmap::fromImage(image));
    // Introduction pictures are drawn for the design screen.
    ui->label_pic->setFixedSize(int(float(image.width()) * m_api.fx),
                                int(float(image.height()) * m_api.fy));
}

void ClassList::slot_itemClicked(int index)
{
    // The clicked entry emits its signal before it marks itself selected, so this reset runs first
    // and the entry's highlight survives it.
    emit sigal_resetListButton();
    showIntroduce(index);
}

void ClassList::mousePressEvent(QMouseEvent *event)
{
    QMainWindow::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || ui->btn_switch->isHidden())
        return;
    // The button is transparent to the mouse, so the press is handled here and its area must be
    // mapped to window coordinates to compare with the event.
    const QRect area(ui->btn_switch->mapTo(this, QPoint(0, 0)), ui->btn_switch->size());
    const QPoint press(qRound(event->localPos().x()), qRound(event->localPos().y()));
    if (!area.contains(press))
        return;
    const int middle = area.left() + area.width() / 2;
    // A press on the half already active does nothing, nor does one exactly on the middle. With
    // the area starting at 1730 and 160 wide, the middle is 1810: a press at 1800 switches from
    // slides to bubbles.
    if ((press.x() < middle && !m_bubbleShown) || (press.x() > middle && m_bubbleShown))
        slot_switchTrigger();
}

void ClassList::slot_switchTrigger()
{
    // Flipped first because modePath, showSwitchPicture and refreshProgress below all read it.
    m_bubbleShown = !m_bubbleShown;
    ui->listWidget->clear();

    m_storedMode = m_bubbleShown ? API_MyDataPool::Text : API_MyDataPool::PPT;
    // The choice has to be stored, since slot_btn_enter_clicked asks the database for the mode
    // again instead of using m_bubbleShown.
    m_lite.UpdateRecord(m_subject, API_MyDataPool::user_name_G, API_MySQLite::modeField(m_part),
                        QString::number(m_storedMode));

    m_catalog = m_api.GetCatalog(modePath(m_bubbleShown), QStringLiteral("class"));
    showSwitchPicture();
    if (m_catalog.isEmpty()) {
        // Nothing of the old mode may be entered from the new one.
        m_currentClass.clear();
        m_currentIndex = 0;
        ui->label_title->clear();
        ui->label_pic->clear();
    }
    // With a non-empty catalogue this also selects the first class, replacing the old mode's
    // current class.
    buildEntries();
}

// Reached from the enter button, a double-click on an entry and the Return, Enter and Space keys.
// The click guard is shared with the back button.
void ClassList::slot_btn_enter_clicked()
{
    if (!m_clickGuard->isClick())
        return;
    if (m_currentClass.isEmpty())
        return;

    hide();
    API_MyDataPool::current_page = QStringLiteral("teach");
    m_storedMode = m_lite.InquireDB_MODE(API_MyDataPool::user_name_G, m_subject, m_part);
    const bool bubble = hasBubbleCatalogue() && m_storedMode == API_MyDataPool::Text;
    // A class that cannot be opened must not leave the learner without a window.
    if (!openLessonWindow(bubble))
        FullScreen::show(this);
}

// Returns false when the lesson cannot be opened, and the caller then shows the list again. The
// lesson windows get no parent, so deleting this window does not delete them.
bool ClassList::openLessonWindow(bool bubble)
{
    if (bubble) {
        auto *window = new BubbleMode(m_subject, m_part, m_currentClass, nullptr);
        m_bubbleWindow = window;
        connect(window, &BubbleMode::signal_enterNextClass, this, &ClassList::slot_enterNextClass);
        connect(this, &ClassList::signal_updateClass, window, &BubbleMode::slot_updateClass);
        // The flag is read straight after construction, so loading has to be finished by then.
        // signal_close is connected only after this test, so discarding a failed window cannot
        // trigger slot_LearningWindowClose.
        if (!window->loaded) {
            delete window;
            return false;
        }
        connect(window, &BubbleMode::signal_close, this, &ClassList::slot_LearningWindowClose);
        window->show();
        return true;
    }

    const QString slideDir = CourseStore::classFolder(modePath(false), m_currentClass) + QLatin1Char('/');
    if (!QFileInfo(slideDir).isDir())
        return false;
    QStringList slides = API_MyAPI::GetSlideList(slideDir);
    auto *window = new PowerPointMode(m_subject, m_part, m_currentClass, slides, nullptr);
    connect(window, &PowerPointMode::signal_close, this, &ClassList::slot_LearningWindowClose);
    window->show();
    return true;
}

// The bubble window stays open and is handed the next class through signal_updateClass. With three
// classes, leaving index 2 gives 3, which equals the size, so the list is shown instead and
// m_currentClass keeps the last class.
void ClassList::slot_enterNextClass()
{
    ++m_currentIndex;
    if (m_currentIndex >= m_catalog.size()) {
        refreshProgress();
        FullScreen::show(this);
        return;
    }
    m_currentClass = m_catalog.at(m_currentIndex);
    emit signal_updateClass(m_subject, m_part, m_currentClass);
}

void ClassList::slot_LearningWindowClose(bool classFinished)
{
    // The marks are read from the database again, so the flag is not needed.
    Q_UNUSED(classFinished)
    refreshProgress();
    FullScreen::show(this);
}

void ClassList::on_btn_back_clicked()
{
    if (!m_clickGuard->isClick())
        return;
    // Set before the waits below, so that a close event arriving later does not start leaving a
    // second time.
    m_leaving = true;
    // The parent is shown before this window hides, so the learner is not left without a window in
    // between.
    if (QWidget *subjectPage = parentWidget())
        FullScreen::show(subjectPage);
    API_MyAPI::msleep(100);
    CourseStore::removeTemporaryFiles(Settings::tempDir());
    m_api.clearTempDocDecryptStrList();
    hide();
    API_MyAPI::msleep(10);
    // Deletion waits for the event loop because this runs inside a handler of the window or its
    // button, which still has to return.
    deleteLater();
}

void ClassList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_currentIndex > 0)
            selectEntry(m_currentIndex - 1);
        break;
    case Qt::Key_Down:
        // Adding to the index rather than subtracting from the size keeps an empty catalogue out:
        // 1 < 0 is false.
        if (m_currentIndex + 1 < m_catalog.size())
            selectEntry(m_currentIndex + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The mode switch: bubbles on its left half, slides on its right.
        if (!ui->btn_switch->isHidden() && (event->key() == Qt::Key_Left) != m_bubbleShown)
            slot_switchTrigger();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        slot_btn_enter_clicked();
        break;
    case Qt::Key_Escape:
        on_btn_back_clicked();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        break;
    }
}

void ClassList::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: back to the subject page, as the back
    // button goes; the back button's own hide() is no close.
    event->ignore();
    if (!m_leaving)
        on_btn_back_clicked();
}

void ClassList::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    PageBackground::paintBand(painter, width(), m_api.fy, 80);
}
