#include "accounts/Frame_LineIcon.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"

#include "ui_Frame_LineIcon.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QWidgetAction>

namespace {

const char kFieldStyle[] = "color:rgb(51,51,51);border:1px solid rgb(221,221,221);"
                           "border-radius:4px;background:rgba(255,255,255,0);";
const char kPlainBorder[] = "border: 1px solid rgb(221,221,221);border-radius:4px;";
const char kRedBorder[] = "border: 2px solid rgb(255,0,0);border-radius:4px;";

// A line edit gives its leading widget a box derived from the small icon
// size; the field icons are larger than the default 16 pixels.
class FieldStyle : public QProxyStyle
{
public:
    explicit FieldStyle(int iconSide) : m_iconSide(iconSide)
    {
        // Shared by the fields and kept until the application goes, so no
        // widget outlives the style it was given.
        setParent(QCoreApplication::instance());
    }

    static FieldStyle *forIcon(int iconSide)
    {
        static QHash<int, QPointer<FieldStyle>> styles;
        QPointer<FieldStyle> &style = styles[iconSide];
        if (!style)
            style = new FieldStyle(iconSide);
        return style;
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return qMax(m_iconSide, QProxyStyle::pixelMetric(metric, option, widget));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_iconSide;
};

// Room for the icon below the icon frame's top margin of 5 pixels.
constexpr int kIconFrameExtra = 4;

} // namespace

LineIcon::LineIcon(const QString &iconPath, QWidget *parent)
    : QWidget(parent), m_ui(new Ui::LineIcon)
{
    m_ui->setupUi(this);
    const QImage image(iconPath);
    m_ui->label_icon->setPixmap(QPixmap::fromImage(image));
    m_ui->label_icon->setScaledContents(true);
    m_ui->label_icon->setStyleSheet(QStringLiteral("border:0px;"));
    m_ui->label_icon->setFixedSize(image.size());
}

LineIcon::~LineIcon()
{
    delete m_ui;
}

QString LineIcon::plainBorder()
{
    return QString::fromLatin1(kPlainBorder);
}

QString LineIcon::redBorder()
{
    return QString::fromLatin1(kRedBorder);
}

void LineIcon::decorate(QLineEdit *field, const QString &iconPath)
{
    QFont font(API_MyDataPool::g_fontName, 18);
    font.setWeight(QFont::Normal);
    field->setFont(font);
    auto *icon = new LineIcon(iconPath, nullptr);
    const QSize side = icon->m_ui->label_icon->size();
    // The style first: a style sheet set later keeps it as its base.
    field->setStyle(FieldStyle::forIcon(qMax(side.width(), side.height()) + kIconFrameExtra));
    field->setStyleSheet(QString::fromLatin1(kFieldStyle));
    auto *action = new QWidgetAction(field);
    action->setDefaultWidget(icon);
    field->addAction(action, QLineEdit::LeadingPosition);
}

void LineFlash::run(QLineEdit *field, const QString &message)
{
    // The waits process events: the field may go away meanwhile.
    QPointer<QLineEdit> guard(field);
    field->clear();
    if (!message.isEmpty())
        field->setPlaceholderText(message);
    while (m_steps <= kLastStep) {
        field->setStyleSheet(m_phase ? LineIcon::plainBorder() : LineIcon::redBorder());
        ++m_steps;
        API_MyAPI::msleep(kStepMs);
        if (!guard) {
            m_steps = 0;
            return;
        }
        m_phase = !m_phase;
    }
    m_steps = 0;
    field->setStyleSheet(LineIcon::redBorder());
}
