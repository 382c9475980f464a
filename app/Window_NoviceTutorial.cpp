#include "app/Window_NoviceTutorial.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"

#include "ui_Window_NoviceTutorial.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

NoviceTutorial::NoviceTutorial(QWidget *parent)
    : QMainWindow(parent), m_ui(new Ui::NoviceTutorial), m_pictures(pictureList())
{
    m_ui->setupUi(this);
    // A child of the window, not of the picture surface, whose style sheet
    // would draw the picture into it.
    m_skip = new QPushButton(this);
    m_skip->setObjectName(QStringLiteral("btn_skip"));
    API_MyAPI api;
    api.btnStyleSheet(m_skip, 0, 0, QStringLiteral(":/UI/account/close_icon.png"),
                      QStringLiteral(":/UI/account/close_hover.png"),
                      QStringLiteral(":/UI/account/close_icon.png"));
    // A touch target of at least 48 pixels, whatever the screen.
    m_skip->setFixedSize(m_skip->size().expandedTo(QSize(48, 48)));
    m_skip->setAccessibleName(tr("Skip"));
    connect(m_skip, &QPushButton::clicked, this, &NoviceTutorial::skip);
    setFocusPolicy(Qt::StrongFocus);
    m_page = 0;
    showPicture(m_page);
}

NoviceTutorial::~NoviceTutorial() = default;

QStringList NoviceTutorial::pictureList()
{
    // Name filters of QDir ignore letter case unless told otherwise.
    const QDir dir(Settings::tutorialDir());
    return dir.entryList({QStringLiteral("*.JPG"), QStringLiteral("*.JPEG"),
                          QStringLiteral("*.PNG"), QStringLiteral("*.BMP")},
                         QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool NoviceTutorial::hasPictures()
{
    return !pictureList().isEmpty();
}

void NoviceTutorial::showPicture(int index)
{
    // With an empty folder the constructor's call for picture 0 stops here and no style sheet is
    // set.
    if (index < 0 || index >= m_pictures.size())
        return;
    // The name is appended directly, so the folder path has to end with a separator.
    QString path = Settings::tutorialDir() + m_pictures.at(index);
    // Characters that end or break an unquoted url() need the quoted form.
    static const QString kUnsafe = QStringLiteral("()\"'\\ \t");
    bool plain = true;
    for (const QChar c : qAsConst(path))
        plain = plain && !kUnsafe.contains(c);
    if (plain) {
        m_ui->centralwidget->setStyleSheet(QStringLiteral("border-image:url(") + path
                                           + QStringLiteral(")"));
    } else {
        // Backslashes go first; doubling them after the quotes would also double the ones that
        // escape the quotes.
        path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        path.replace(QLatin1Char('"'), QLatin1String("\\\""));
        m_ui->centralwidget->setStyleSheet(QStringLiteral("border-image:url(\"") + path
                                           + QStringLiteral("\")"));
    }
}

void NoviceTutorial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_finished) {
        event->ignore();
        return;
    }
    advance();
}

void NoviceTutorial::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        advance();
        break;
    case Qt::Key_Escape:
        skip();
        break;
    default:
        QMainWindow::keyPressEvent(event);
        break;
    }
}

void NoviceTutorial::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager: the home page comes back, as after a skip.
    event->ignore();
    skip();
}

void NoviceTutorial::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Top left: the pictures keep their top right for the page number.
    m_skip->move(16, 16);
    m_skip->raise();
}

void NoviceTutorial::advance()
{
    if (m_finished)
        return;
    ++m_page;
    if (m_page < m_pictures.size()) {
        showPicture(m_page);
        return;
    }
    finish();
}

void NoviceTutorial::skip()
{
    if (!m_finished)
        finish();
}

void NoviceTutorial::finish()
{
    m_finished = true;
    hide();
    // Gone through or skipped, it is not offered again; without a picture
    // nothing was offered, so the mark stays.
    if (!m_pictures.isEmpty())
        m_db.UpdateRecord(API_MySQLite::accountTable(), API_MyDataPool::user_name_G,
                          QStringLiteral("user_first_login"), QStringLiteral("0"));
    emit signal_close();
    deleteLater();
}
