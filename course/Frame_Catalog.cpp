#include "course/Frame_Catalog.h"

#include "app/TextFit.h"
#include "course/CourseStore.h"
#include "ui_Frame_Catalog.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace {

const char kItemPicture[] = ":/UI/classList/itemBtn.png";
const char kItemHoverPicture[] = ":/UI/classList/itemBtn_hover.png";
const char kItemPressedPicture[] = ":/UI/classList/itemBtn_pressed.png";
const char kFinishedPicture[] = ":/UI/classList/mark_finished.png";
const char kStartedPicture[] = ":/UI/classList/mark_started.png";
// Pixels on the screen.
const int kMinimumStartedMark = 24;

// Room between a title and the big number beside it.
const int kTitleGap = 10;
const int kTitleX = 30;

// Design size of the entry picture, used when the picture cannot be loaded
// so the entry still has a size in the list.
const int kEntryWidth = 530;
const int kEntryHeight = 140;

} // namespace

catalog::catalog(int index, const QString &subject, const QString &part, const QString &className,
                 QWidget *parent)
    : QWidget(parent), ui(new Ui::catalog), m_subject(subject), m_part(part),
      m_className(className), m_index(index)
{
    ui->setupUi(this);

    setButtonPictures(QString::fromLatin1(kItemPicture), QString::fromLatin1(kItemHoverPicture),
                      QString::fromLatin1(kItemPicture));
    ui->btn_enter->installEventFilter(this);
    // The list's window takes the keys: Up and Down select, Return enters.
    ui->btn_enter->setFocusPolicy(Qt::NoFocus);
    ui->btn_enter->setAccessibleName(CourseStore::displayName(className));

    const QString number = QString::number(index + 1);
    const QColor white(255, 255, 255);

    m_api.setlabelText(ui->label_chapter, white, m_api.designFont(API_MyDataPool::catalog_font, 20, 50),
                       chapterText(API_MyDataPool::language_G, index));
    m_api.setSizePos(ui->label_chapter, QStringLiteral("pos"), 30, 12, 0, 0);

    m_api.setlabelText(ui->label_title, white, m_api.designFont(API_MyDataPool::catalog_font, 22, 50),
                       CourseStore::displayName(className));
    m_api.setSizePos(ui->label_title, QStringLiteral("pos"), kTitleX, 55, 0, 0);

    m_api.setlabelText(ui->label_number, QColor(255, 255, 255, 50),
                       m_api.designFont(API_MyDataPool::catalog_font, 65, 75), number);
    // Two-digit numbers start further left so they stay on the picture.
    const int numberX = index <= 8 ? 450 : 420;
    m_api.setSizePos(ui->label_number, QStringLiteral("pos"), numberX, 10, 0, 0);
    // A long title wraps, or is shortened, left of the big number.
    TextFit::fitLabel(ui->label_title, CourseStore::displayName(className),
                      int(float(numberX - kTitleX - kTitleGap) * m_api.fx), 2);
    // The labels let the mouse through to the button, so it carries the tooltip.
    ui->btn_enter->setToolTip(ui->label_title->toolTip());

    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("label_mark"));
    m_mark->setScaledContents(true);
    m_mark->hide();

    for (QLabel *label : {ui->label_chapter, ui->label_title, ui->label_number, m_mark}) {
        // Inside a list view the labels draw with the view's text role.
        QPalette palette = label->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, QPalette::Text, palette.brush(group, QPalette::WindowText));
        label->setPalette(palette);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->raise();
    }
    setFixedSize(ui->btn_enter->size());
}

catalog::~catalog() = default;

catalog::Progress catalog::progressFor(int status, int page)
{
    if (status < 0 || page < 0)
        return Progress::None;
    if (status > 0)
        return Progress::Finished;
    return page > 0 ? Progress::Started : Progress::None;
}

void catalog::setProgress(Progress progress)
{
    m_progress = progress;
    if (progress == Progress::None) {
        m_mark->hide();
        return;
    }
    const bool finished = progress == Progress::Finished;
    const QPixmap picture(QString::fromLatin1(finished ? kFinishedPicture : kStartedPicture));
    m_mark->setPixmap(picture);
    // Scaled like the entry, but never so small that a child misses the
    // started mark on a small screen (at 1920 x 1080 the factor is 1).
    const float started = float(QImageReader(QString::fromLatin1(kStartedPicture)).size().width());
    float factor = qMax(qMin(m_api.fx, m_api.fy), float(kMinimumStartedMark) / started);
    // The started mark is drawn smaller than the finished one: shown as
    // large as the finished mark where the entry has the room.
    if (!finished) {
        const float full = float(QImageReader(QString::fromLatin1(kFinishedPicture)).size().width());
        factor = qMax(factor, full / started * qMin(m_api.fx, m_api.fy));
    }
    const QSize size(int(float(picture.width()) * factor), int(float(picture.height()) * factor));
    m_mark->setFixedSize(size);
    // Beside the chapter label, on its middle line, inside the entry.
    const QRect chapter = ui->label_chapter->geometry();
    m_mark->move(chapter.right() + 1 + int(12.0f * m_api.fx),
                 qMax(0, chapter.center().y() - size.height() / 2));
    // On a small screen the mark reaches down to the title: the title moves
    // below it while it still ends inside the entry.
    QLabel *title = ui->label_title;
    const int below = m_mark->geometry().bottom() + 1;
    if (title->y() < below && below + title->height() <= height())
        title->move(title->x(), below);
    m_mark->show();
    m_mark->raise();
}

QString catalog::chapterText(const QString &language, int index)
{
    const QString number = QString::number(index + 1);
    if (language == QLatin1String("zh"))
        return QStringLiteral("第") + number + QStringLiteral("节");
    if (language == QLatin1String("en"))
        return QStringLiteral("NO.") + number;
    return QString();
}

void catalog::on_btn_enter_clicked()
{
    emit signal_clicked(m_index);
    setSelected(true);
}

void catalog::resetBtnStatus()
{
    setSelected(false);
}

void catalog::setSelected(bool selected)
{
    const QString pressed = QString::fromLatin1(kItemPressedPicture);
    if (selected)
        setButtonPictures(pressed, pressed, pressed);
    else
        setButtonPictures(QString::fromLatin1(kItemPicture), QString::fromLatin1(kItemHoverPicture),
                          QString::fromLatin1(kItemPicture));
}

bool catalog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btn_enter && event->type() == QEvent::MouseButtonDblClick) {
        emit signal_DoubleClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void catalog::setButtonPictures(const QString &normal, const QString &hover,
                                const QString &pressed)
{
    m_api.btnStyleSheet(ui->btn_enter, 0, 0, normal, hover, pressed);
    if (ui->btn_enter->size().isEmpty())
        ui->btn_enter->setFixedSize(int(float(kEntryWidth) * m_api.fx),
                                    int(float(kEntryHeight) * m_api.fy));
}
