/*
 * Shows the pictures of the tutorial folder one at a time as the border image of the central
 * widget. The file list is read once, at construction, and left clicks move an index through it.
 * The click that runs past the end hides the window, writes the account's first-login field, emits
 * signal_close and has the object delete itself, so it must be created with new.
 */
#include "app/Window_NoviceTutorial.h"

#include "app/API_MyDataPool.h"
#include "app/Settings.h"

#include "ui_Window_NoviceTutorial.h"

#include <QDir>
#include <QMouseEvent>

NoviceTutorial::NoviceTutorial(QWidget *parent)
    : QMainWindow(parent), m_ui(new Ui::NoviceTutorial), m_pictures(pictureList())
{
    m_ui->setupUi(this);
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
    // Deletion waits for the event loop, so m_finished keeps a late click from ending the tutorial
    // twice.
    if (event->button() != Qt::LeftButton || m_finished) {
        event->ignore();
        return;
    }
    ++m_page;
    if (m_page < m_pictures.size()) {
        showPicture(m_page);
        return;
    }
    m_finished = true;
    hide();
    // Without a picture nothing was gone through, so the mark stays.
    if (!m_pictures.isEmpty())
        m_db.UpdateRecord(API_MySQLite::accountTable(), API_MyDataPool::user_name_G,
                          QStringLiteral("user_first_login"), QStringLiteral("0"));
    emit signal_close();
    deleteLater();
}
