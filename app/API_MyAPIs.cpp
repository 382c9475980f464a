/*
 * Scales the interface from its design size to the actual screen and gives widgets pictures, fonts
 * and sizes on that scale. The constructor derives the factors fx and fy, with fxPos and fyPos as
 * their counterparts for positions; the sizing methods multiply by them and cut to whole pixels.
 * useLessonScale() replaces the horizontal pair for one object. The course, file and lesson text
 * methods hand their work to CourseStore and LessonMarkup, adding settings or the font where
 * needed.
 */
#include "app/API_MyAPIs.h"

#include "app/Settings.h"
#include "bubble/LessonMarkup.h"
#include "course/CourseStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QMetaEnum>
#include <QPalette>
#include <QPixmap>
#include <QtMath>
#include <QPushButton>
#include <QTime>
#include <QTimer>

namespace {

// %1, %2 and %3 are the normal, hover and pressed pictures. The percent signs of the colours are
// followed by ")", not a digit, so arg() leaves them alone.
const char kButtonStyle[] =
    "QToolTip{border:0px;border-radius:3px}QPushButton{border-image:url(%1);color:rgba(255,255,"
    "255,80%);}                  QPushButton:hover{border-image: url(%2);color:rgba(255,255,255,"
    "100%)}                  QPushButton:pressed{border-image: url(%3);}                  "
    "QPushButton::menu-indicator{image:none;}                  QPushButton:border:none;";

} // namespace

// A screen half as wide as the design gives fx = 0.5. Width and height have separate factors, so
// pictures stretch if the proportions differ.
API_MyAPI::API_MyAPI()
{
    fx = float(dataPool.screenWidth() / double(Design::kWidth));
    fy = float(dataPool.screenHeight() / double(Design::kHeight));
    fxPos = fx;
    fyPos = fy;
}

// Events are handled during the wait, so slots can run, and widgets can be closed, before this
// returns. Callers must not assume that their state is unchanged.
void API_MyAPI::msleep(int ms)
{
    // Time of day, so an end past midnight ends the wait at once.
    const QTime start = QTime::currentTime();
    // At 23:59:59.500 with ms = 1000 the end is 00:00:00.500, which is not later than the start.
    // Zero ms returns here too.
    if (!(start < start.addMSecs(ms)))
        return;
    // The loop sleeps until an event comes; the timer is the last one.
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    for (qint64 left = deadline.remainingTime(); left > 0; left = deadline.remainingTime()) {
        // With no other events, 450 ms is waited in steps of about 200, 200 and 50. An event that
        // comes earlier just makes the loop work out the rest again.
        wake.start(int(qMin<qint64>(left, 200)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

QStringList API_MyAPI::GetChildrenDirList(const QDir &dir)
{
    return CourseStore::childFolders(dir);
}

QString API_MyAPI::GetLearningModeDirName(int mode)
{
    const QMetaEnum modes = QMetaEnum::fromType<API_MyDataPool::learning_mode_code>();
    const char *key = modes.valueToKey(mode);
    // The result is the enumerator's own spelling, so renaming one changes what callers get. A
    // value outside the enum gives an empty string.
    return key ? QString::fromLatin1(key) : QString();
}

// Any mode other than "all", "pos" or "size" does nothing. Equal minimum and maximum sizes keep
// layouts from resizing the widget. Fractions are dropped: a width of 101 at fx 0.75 is 75.75 and
// becomes 75.
void API_MyAPI::setSizePos(QWidget *widget, const QString &mode, int x, int y, int w, int h) const
{
    const bool all = mode == QLatin1String("all");
    if (all || mode == QLatin1String("pos"))
        widget->move(int(float(x) * fxPos), int(float(y) * fyPos));
    if (all || mode == QLatin1String("size")) {
        const QSize size(int(float(w) * fx), int(float(h) * fy));
        widget->setMinimumSize(size);
        widget->setMaximumSize(size);
    }
}

QFont API_MyAPI::designFont(const QString &family, int designPoints, int weight) const
{
    QFont font(family);
    // Follows the width factor alone. Small results can be cut to 0, which setPointSize() does not
    // accept, hence the minimum of 1.
    font.setPointSize(qMax(1, int(float(designPoints) * fx)));
    font.setWeight(weight);
    return font;
}

// Computes from the screen and not from fx, so useLessonScale() does not change its results.
QSize API_MyAPI::GetAdaptionSize(int w, int h) const
{
    return QSize(w * dataPool.screenWidth() / Design::kWidth, h * dataPool.screenHeight() / Design::kHeight);
}

void API_MyAPI::setlabelText(QLabel *label, const QColor &colour, const QFont &font,
                             const QString &text) const
{
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour, Qt::SolidPattern));
    label->setPalette(palette);
    label->setFont(font);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    // Measured after setFont(), from the font the label really uses. The height is that of one
    // line, so the text should have no line breaks.
    const QFontMetrics metrics(label->font());
    label->setFixedSize(metrics.horizontalAdvance(text), metrics.height());
}

// Gives the width of the widest line, capped at 580 design units: lines of 120 and 300 pixels give
// 300, or 250 if the cap comes to 250. The text is split first because boundingRect() does not
// break at newlines.
int API_MyAPI::GetStringMaxWidth(const QString &text) const
{
    const QFontMetrics metrics(API_MyDataPool::global_font_size_G);
    int width = 0;
    if (!text.contains(QLatin1Char('\n'))) {
        width = metrics.boundingRect(text).width();
    } else {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!line.isEmpty())
                width = qMax(width, metrics.boundingRect(line).width());
        }
    }
    return qMin(width, GetAdaptionSize(580, 0).width());
}

void API_MyAPI::btnStyleSheet(QPushButton *button, int x, int y, const QString &normal,
                              const QString &hover, const QString &pressed) const
{
    // Only the size, from the picture's header: the style sheet decodes the
    // picture itself when the button is polished.
    const QSize picture = QImageReader(normal).size();
    button->setText(QString());
    // A caller that wants the button reachable by Tab must set its focus policy after this call.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle).arg(normal, hover, pressed));
    button->setFixedSize(
        touchSize(QSize(int(float(picture.width()) * fx), int(float(picture.height()) * fy))));
    button->move(int(float(x) * fxPos), int(float(y) * fyPos));
}

// Keeps a lesson designed 750 wide at least 600 pixels wide, or as wide as a narrower screen. A
// 1000 pixel screen gives at least 600 / 750 = 0.8, a 450 pixel one 450 / 750 = 0.6; the ordinary
// factor is used when it is larger.
float API_MyAPI::lessonFactor(int screenWidth)
{
    const int kLessonDesignWidth = 750;
    const int kLeastLessonWidth = 600;
    const float fx = float(screenWidth / double(Design::kWidth));
    const int wanted = qMin(screenWidth, kLeastLessonWidth);
    return qMax(fx, float(wanted / double(kLessonDesignWidth)));
}

// Changes the horizontal factors only, and widgets already placed keep their size, so call it
// before laying out.
void API_MyAPI::useLessonScale()
{
    fx = lessonFactor(dataPool.screenWidth());
    fxPos = fx;
}

QSize API_MyAPI::touchSize(const QSize &scaled)
{
    const int shorter = qMin(scaled.width(), scaled.height());
    // An empty size (a missing picture) stays empty: nothing is shown.
    if (shorter <= 0 || shorter >= kTouchMinimum)
        return scaled;
    // Both sides grow by the same factor, which keeps the proportions. If the minimum were 40,
    // then 20 by 30 would become 40 by 60. Rounding up keeps the shorter side from ending below
    // the minimum.
    const double grow = double(kTouchMinimum) / double(shorter);
    return QSize(qCeil(scaled.width() * grow), qCeil(scaled.height() * grow));
}

void API_MyAPI::lableStySheet(QLabel *label, int x, int y, const QString &picture) const
{
    const QPixmap pixmap(picture);
    label->setPixmap(pixmap);
    label->setScaledContents(true);
    // Puts the picture beneath its sibling widgets, so it does not cover them.
    label->lower();
    label->resize(int(float(pixmap.width()) * fx), int(float(pixmap.height()) * fy));
    label->move(int(float(x) * fxPos), int(float(y) * fyPos));
}

QStringList API_MyAPI::GetCatalog(const QString &directory, const QString &label) const
{
    return CourseStore::readCatalog(directory, label);
}

QString API_MyAPI::DocDecrypt(const QString &sourcePath)
{
    return CourseStore::decipherToTemporary(sourcePath, tempDocDecryptStrList, Settings::tempDir(),
                                            Settings::documentKey());
}

void API_MyAPI::XorEncryAndDecry(const QByteArray &input, QByteArray &output, char key)
{
    CourseStore::xorBytes(input, output, key);
}

// Empties the list that DocDecrypt() passes on; this call itself touches no file.
void API_MyAPI::clearTempDocDecryptStrList()
{
    tempDocDecryptStrList.clear();
}

QString API_MyAPI::ReadFileContent(const QString &path)
{
    return CourseStore::readTextFile(path);
}

void API_MyAPI::ResortFiles(QStringList &names)
{
    CourseStore::resortFiles(names);
}

QStringList API_MyAPI::GetSlideList(const QString &slideDirectory)
{
    return CourseStore::slideList(slideDirectory);
}

QString API_MyAPI::GetAnimationPartnerPath(const QString &slidePath)
{
    return CourseStore::animationPartnerPath(slidePath);
}

// The text is passed by reference for the conversion to work on, so a caller that still needs the
// raw item should keep a copy.
BubbleKind API_MyAPI::GetBubbleText(QString &text)
{
    return LessonMarkup::convertItem(text, API_MyDataPool::g_fontName);
}
