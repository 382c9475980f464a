/*
 * Builds a launcher entry from its "id_name_icon" string, sizes it by the screen factors and
 * starts its program or link on a left press or key. Pictures take one of two ways: own programs
 * use a bundled picture, while others go through themeIcon, which asks LauncherIconCache first and
 * calls drawIcon when nothing is kept. Pointer and keyboard focus share one highlight, so each
 * leave handler checks the other before switching it off.
 */
#include "app/Frame_APPButton.h"

#include "app/API_MyDataPool.h"
#include "app/FocusRing.h"
#include "app/LauncherIconCache.h"
#include "app/Settings.h"
#include "ui_Frame_APPButton.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// Shared by all buttons; a change affects icons loaded afterwards, not those already shown.
QString g_iconThemeDir = QStringLiteral("/usr/share/icons/Numix-Circle/48@2x/apps/");

const QString kHoverPicture = QStringLiteral(":/UI/homePage/APPicon_hover.png");

bool isOwnProgram(const QString &iconName) { return iconName.contains(QLatin1String("my-")); }

QString ownProgramPicture(const QString &id)
{
    return QStringLiteral(":/UI/homePage/") + id + QStringLiteral("_APPicon.png");
}

const QColor kNameColour(255, 255, 255);
const QColor kNameHoverColour(197, 239, 254);

} // namespace

APPButton::APPButton(const QString &entry, QWidget *parent, bool loadIconNow)
    : QWidget(parent), ui(new Ui::APPButton)
{
    ui->setupUi(this);

    // For "forum_Forum_my-forum" the id is "forum", the name "Forum" and the icon "my-forum". An
    // underscore inside a field would shift the later ones; a missing field becomes an empty
    // string.
    const QStringList fields = entry.split(QLatin1Char('_'));
    m_id = fields.value(0);
    m_iconName = fields.value(2);
    m_workingDirectory = Settings::learnerHome();
    // The name is looked up at run time in this class's translation context and shown as it stands
    // when no translation exists.
    ui->appName->setText(tr(fields.value(1).toUtf8().constData()));
    setAccessibleName(ui->appName->text());
    // Reached by Tab and started by Return or Space, as by a press.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(this);
    ui->btn_app->hide();

    // QFont needs a point size above zero, hence the lower limit of 1.
    const QFont font(API_MyDataPool::g_fontName, qMax(1, API_MyDataPool::g_appName_font_size), 50);
    setFont(font);
    const int m = int(m_api.fx * 150);
    const int a = int(m_api.fx * 30);
    const int g = int(m_api.fy * 20);
    // With fx 1 the widget is 150 + 2 * 30 = 210 wide and the name 196, so the name starts at x =
    // 7. The name is wider than the icon, which starts at 30.
    const int n = int(196 * m_api.fx);
    const int h = QFontMetrics(font).height();
    m_iconSize = m;
    setFixedSize(m + 2 * a, m + h + g);

    ui->label->setGeometry(a, 0, m, m);
    ui->label->setFixedSize(m, m);

    ui->label_hover->setGeometry(a, 0, m, m);
    // The hover picture covers the same square as the icon and stays hidden until setHighlighted
    // shows it.
    ui->label_hover->setPixmap(QPixmap(kHoverPicture));
    ui->label_hover->setScaledContents(true);
    ui->label_hover->hide();

    ui->appName->setFont(font);
    ui->appName->setFixedSize(n, h);
    ui->appName->move((width() - n) / 2, m + g);
    ui->appName->setAlignment(Qt::AlignCenter);
    setNameColour(kNameColour);

    if (loadIconNow)
        loadIcon();
}

APPButton::~APPButton() = default;

QString APPButton::name() const { return ui->appName->text(); }

QString APPButton::iconThemeDirectory() { return g_iconThemeDir; }

void APPButton::setIconThemeDirectory(const QString &dir) { g_iconThemeDir = dir; }

QString APPButton::ownIconPath(const QString &id)
{
    return QStringLiteral(":/UI/launcher/") + id + QStringLiteral(".png");
}

void APPButton::loadIcon()
{
    if (m_iconLoaded)
        return;
    // Set before the work, so a picture that fails to load is not tried again.
    m_iconLoaded = true;
    if (isOwnProgram(m_iconName)) {
        // The bundled picture can have another size than the label, so the label scales it;
        // drawIcon already delivers the final size.
        ui->label->setScaledContents(true);
        ui->label->setPixmap(QPixmap(ownProgramPicture(m_id)));
        return;
    }
    const QPixmap picture = themeIcon();
    ui->label->setPixmap(picture);
    ui->label->setAlignment(Qt::AlignHCenter);
    ui->label->setFixedSize(picture.size());
}

QPixmap APPButton::themeIcon() const
{
    const int m = m_iconSize;
    const QString path = g_iconThemeDir + m_iconName + QStringLiteral(".svg");
    const bool inFolder = QFileInfo::exists(path);
    // The own picture stands in by id, so both name the kept picture.
    const QString keptName = m_id + QLatin1Char('_') + m_iconName;
    // The key follows the source of the icon: the file in the theme folder when it exists,
    // otherwise the desktop theme.
    const QByteArray key =
        inFolder ? LauncherIconCache::fileKey(path) : LauncherIconCache::themeKey();
    const QImage kept = LauncherIconCache::find(keptName, m, key);
    if (!kept.isNull())
        return QPixmap::fromImage(kept);
    const QPixmap drawn = drawIcon(path, inFolder);
    LauncherIconCache::insert(keptName, m, key, drawn.toImage());
    return drawn;
}

QPixmap APPButton::drawIcon(const QString &path, bool inFolder) const
{
    const int m = m_iconSize;
    QPixmap canvas(m, m);
    // A new pixmap has undefined contents; the transparent fill also serves as the result when
    // nothing can be drawn.
    canvas.fill(Qt::transparent);

    if (inFolder) {
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            QPainter painter(&canvas);
            renderer.render(&painter);
        }
        return canvas;
    }

    // Desktops without that theme still have their own icon theme, and
    // where that has no such icon either, the program's own picture.
    QPixmap picture;
    // The tries go from the desktop theme to the own picture, each made only if the one before
    // gave no pixmap.
    const QIcon icon = QIcon::fromTheme(m_iconName);
    if (!icon.isNull())
        picture = icon.pixmap(QSize(m, m));
    if (picture.isNull())
        picture = QPixmap(ownIconPath(m_id));
    if (picture.isNull())
        return canvas;
    // Keeps the proportions and centres the result: with m 150, a 48 by 24 picture becomes 150 by
    // 75 and is drawn at x 0, y 37.
    const QPixmap scaled = picture.scaled(m, m, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawPixmap((m - scaled.width()) / 2, (m - scaled.height()) / 2, scaled);
    return canvas;
}

void APPButton::on_btn_app_clicked() {}

void APPButton::setNameColour(const QColor &colour)
{
    // A style sheet, because the list view's style sheet overrides palettes.
    ui->appName->setStyleSheet(QStringLiteral("color:rgb(%1,%2,%3);")
                                   .arg(colour.red())
                                   .arg(colour.green())
                                   .arg(colour.blue()));
}

void APPButton::setHighlighted(bool on)
{
    setNameColour(on ? kNameHoverColour : kNameColour);
    ui->label_hover->setVisible(on);
    // The overlay must lie above the icon label to be seen.
    if (on)
        ui->label_hover->raise();
}

void APPButton::enterEvent(QEvent *event)
{
    setHighlighted(true);
    QWidget::enterEvent(event);
}

void APPButton::leaveEvent(QEvent *event)
{
    // The highlight stays when the pointer leaves a button that still has the keyboard focus.
    setHighlighted(hasFocus());
    QWidget::leaveEvent(event);
}

void APPButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted for every mouse button, so no press travels on to the parent widget, though only
    // the left one starts something.
    event->accept();
    if (event->button() == Qt::LeftButton)
        start();
}

void APPButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        start();
        break;
    default:
        // Other keys, Tab handling included, keep their normal way through QWidget.
        QWidget::keyPressEvent(event);
    }
}

void APPButton::focusInEvent(QFocusEvent *event)
{
    setHighlighted(true);
    QWidget::focusInEvent(event);
}

void APPButton::focusOutEvent(QFocusEvent *event)
{
    // The counterpart of leaveEvent: a button still under the pointer stays highlighted.
    setHighlighted(underMouse());
    QWidget::focusOutEvent(event);
}

void APPButton::start()
{
    // These two ids open web pages; any other id is itself the name of the executable, run without
    // arguments.
    if (m_id == QLatin1String("tambrel")) {
        QDesktopServices::openUrl(QUrl(Settings::websiteUrl()));
    } else if (m_id == QLatin1String("forum")) {
        QDesktopServices::openUrl(QUrl(Settings::forumUrl()));
    } else {
        // Without the learner's home the program keeps our current directory.
        QString dir = m_workingDirectory;
        if (!dir.isEmpty() && !QFileInfo(dir).isDir())
            dir.clear();
        // Detached, so the program goes on running when the launcher ends. The result is not
        // examined: signal_appEnter follows in every case.
        QProcess::startDetached(m_id, QStringList(), dir);
    }
    emit signal_appEnter();
    m_api.msleep(20);
}
