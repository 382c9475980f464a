#include "course/Window_SubjectSelect.h"
#include "app/FullScreen.h"

#include "app/FocusRing.h"
#include "app/PageBackground.h"
#include "app/TextFit.h"
#include "course/CourseStore.h"
#include "course/Window_ClassList.h"
#include "ui_Window_SubjectSelect.h"

#include <QCloseEvent>
#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

const char kPartButtonStyle[] =
    "QPushButton{border-image:url(%1);}QPushButton:hover{border-image: url(%2);}"
    "QPushButton:pressed{border-image: url(%1);}QPushButton:focus{border-image: url(%2);}";

// Captions keep this width whatever the screen, centred on the button.
const int kCaptionWidth = 500;
const int kSlideMs = 200;
// Cards the row shows at once.
const int kShown = 3;

} // namespace

Window_SubjectSelect::Window_SubjectSelect(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::SubjectSelect)
{
    ui->setupUi(this);
    setFont(API_MyDataPool::global_font_size_G);
    m_clickGuard = new clickTime(this);
    m_subject = API_MyDataPool::current_subject_name_G;

    const QString subjectDir = m_pool.coursePath() + QLatin1Char('/') + m_subject;
    m_partNames = m_api.GetCatalog(subjectDir, QStringLiteral("catalog"));
    if (m_partNames.isEmpty())
        qDebug() << "学科目录为空：" << subjectDir;

    m_btnWidth = int(m_api.fx * 480.0f);
    m_btnHeight = int(m_api.fy * 780.0f);
    m_gap = quint8(int(m_api.fx * 100.0f));
    ui->widget->setFixedSize(int(m_api.fx * 1640.0f), int(m_api.fy * 780.0f));
    ui->widget->move(int(m_api.fx * 140.0f), int(m_api.fy * 180.0f));

    m_api.btnStyleSheet(ui->btn_left, 30, 540, QStringLiteral(":/UI/select/left.png"),
                        QStringLiteral(":/UI/select/left_hover.png"),
                        QStringLiteral(":/UI/select/left.png"));
    m_api.btnStyleSheet(ui->btn_right, 1830, 540, QStringLiteral(":/UI/select/right.png"),
                        QStringLiteral(":/UI/select/right_hover.png"),
                        QStringLiteral(":/UI/select/right.png"));
    m_api.btnStyleSheet(ui->btn_back, 55, 20, QStringLiteral(":/UI/select/back.png"),
                        QStringLiteral(":/UI/select/back_hover.png"),
                        QStringLiteral(":/UI/select/back.png"));

    ui->btn_left->setAccessibleName(tr("Previous parts"));
    ui->btn_right->setAccessibleName(tr("Next parts"));
    ui->btn_back->setAccessibleName(tr("Back"));

    const QFont captionFont = m_api.designFont(API_MyDataPool::g_fontName, 30, 50);
    const int captionHeight = QFontMetrics(captionFont).height();

    for (int i = 0; i < m_partNames.size(); ++i) {
        const QString &part = m_partNames.at(i);
        const QString normal = subjectDir + QLatin1Char('/') + part + QStringLiteral("/icon/icon.png");
        const QString hover =
            subjectDir + QLatin1Char('/') + part + QStringLiteral("/icon/icon_hover.png");

        auto *button = new QPushButton(ui->widget);
        button->show();
        button->resize(m_btnWidth, m_btnHeight);
        button->setStyleSheet(QString::fromLatin1(kPartButtonStyle).arg(normal, hover));
        button->move(i * m_gap + i * m_btnWidth, 0);
        button->setObjectName(part);
        connect(button, &QPushButton::clicked, this, &Window_SubjectSelect::slot_btn_part);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(CourseStore::displayName(part));
        FocusRing::attach(button);
        button->lower();
        m_partButtons.append(button);
        m_slides.append(QPointer<QPropertyAnimation>());

        auto *caption = new QLabel(button);
        caption->setFont(captionFont);
        caption->setStyleSheet(QStringLiteral("color:rgb(255,255,255);"));
        caption->setAlignment(Qt::AlignCenter);
        caption->setText(CourseStore::displayName(part));
        // Scaled like the button, so a caption that fits is not cut on a smaller screen.
        caption->setFixedSize(int(float(kCaptionWidth) * m_api.fx), captionHeight);
        // The button clips its caption: a longer one wraps, or is shortened, inside it.
        TextFit::fitLabel(caption, CourseStore::displayName(part), m_btnWidth, 2, Qt::AlignCenter);
        caption->move((m_btnWidth - caption->width()) / 2,
                      int(m_api.fy * 300.0f) + (m_btnHeight - caption->height()) / 2);
        // The caption lets the mouse through, so the button carries the tooltip.
        button->setToolTip(caption->toolTip());
    }

    // Tab reaches every card: a card taking the focus slides into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const int index = m_partButtons.indexOf(qobject_cast<QPushButton *>(now));
        if (index >= 0)
            focusCard(index);
    });

    const bool slidable = m_partNames.size() > kShown;
    ui->btn_left->setVisible(slidable);
    ui->btn_right->setVisible(slidable);

    m_title = new QLabel(this);
    m_api.setlabelText(m_title, QColor(255, 255, 255),
                       m_api.designFont(API_MyDataPool::g_fontName, 30, 50),
                       CourseStore::displayName(m_subject));
    m_title->move(int((m_api.fx * float(Design::kWidth) - float(m_title->width())) * 0.5f), 15);
}

Window_SubjectSelect::~Window_SubjectSelect()
{
    // The cards go before the window's children do, and those move the focus.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void Window_SubjectSelect::on_btn_back_clicked()
{
    if (!m_clickGuard->isClick())
        return;
    slot_back_home();
}

void Window_SubjectSelect::slot_back_home()
{
    API_MyDataPool::current_page = QStringLiteral("home");
    if (QWidget *home = parentWidget())
        FullScreen::show(home);
    API_MyAPI::msleep(50);
    deleteLater();
}

void Window_SubjectSelect::slot_btn_part()
{
    if (!m_clickGuard->isClick())
        return;
    const QObject *button = sender();
    if (!button)
        return;
    API_MyDataPool::current_part_name_G = button->objectName();

    QPointer<ClassList> classList = new ClassList(this);
    FullScreen::show(classList);
    API_MyAPI::msleep(500);
    // The list may already have been left during the wait; a list hidden
    // because it opened a lesson still hands over.
    if (classList && !classList->isLeaving())
        hide();
}

void Window_SubjectSelect::on_btn_right_clicked()
{
    // The row stops at its last card.
    if (m_offset < lastOffset())
        slideTo(m_offset + 1);
}

void Window_SubjectSelect::on_btn_left_clicked()
{
    if (m_offset > 0)
        slideTo(m_offset - 1);
}

int Window_SubjectSelect::lastOffset() const
{
    return qMax(0, m_partButtons.size() - kShown);
}

void Window_SubjectSelect::slideTo(int offset)
{
    m_offset = offset;
    const int slot = int(m_gap) + m_btnWidth;
    for (int i = 0; i < m_partButtons.size(); ++i) {
        QPushButton *button = m_partButtons.at(i);
        // A running slide stops where it is; the new one starts from there.
        if (QPropertyAnimation *running = m_slides.at(i))
            running->stop();
        auto *animation = new QPropertyAnimation(button, "geometry", this);
        animation->setDuration(kSlideMs);
        const QRect from = button->geometry();
        animation->setStartValue(from);
        animation->setEndValue(QRect(QPoint((i - m_offset) * slot, 0), from.size()));
        m_slides[i] = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void Window_SubjectSelect::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: back home, as the back button goes.
    event->ignore();
    on_btn_back_clicked();
}

void Window_SubjectSelect::focusCard(int index)
{
    if (index < 0 || index >= m_partButtons.size())
        return;
    // The focused card is always one of those shown.
    if (index < m_offset)
        slideTo(index);
    else if (index >= m_offset + kShown)
        slideTo(index - kShown + 1);
    if (!m_partButtons.at(index)->hasFocus())
        m_partButtons.at(index)->setFocus(Qt::TabFocusReason);
}

void Window_SubjectSelect::keyPressEvent(QKeyEvent *event)
{
    const int focused = m_partButtons.indexOf(qobject_cast<QPushButton *>(focusWidget()));
    switch (event->key()) {
    case Qt::Key_Left:
        focusCard(focused < 0 ? 0 : focused - 1);
        break;
    case Qt::Key_Right:
        focusCard(focused < 0 ? 0 : focused + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focused >= 0)
            m_partButtons.at(focused)->click();
        break;
    case Qt::Key_Escape:
        on_btn_back_clicked();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        break;
    }
}

void Window_SubjectSelect::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_partButtons.isEmpty()
        && !m_partButtons.contains(qobject_cast<QPushButton *>(focusWidget())))
        focusCard(m_offset);
}

void Window_SubjectSelect::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    // The picture comes first because the band is painted over it; the child widgets are drawn on
    // top of both.
    PageBackground::paintPicture(painter, m_api.fx, m_api.fy);
    PageBackground::paintBand(painter, width(), m_api.fy, 80);
}
