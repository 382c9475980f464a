#pragma once

#include "app/API_MyDataPool.h"

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

enum class BubbleKind : quint8; // bubble/LessonMarkup.h

// Every position and size is designed for this screen and scaled from it.
namespace Design
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
} // namespace Design

class QColor;
class QDir;
class QLabel;
class QPushButton;
class QWidget;

// Utility object owned by every window: screen scaling and style helpers,
// course files and deciphering, lesson markup. The course-store and markup
// members are thin calls into the widget-free CourseStore and LessonMarkup.
class API_MyAPI
{
public:
    API_MyAPI();

    // Pixels a finger needs each way, on every screen.
    static constexpr int kTouchMinimum = 32;
    // A scaled button size grown, keeping its shape, until a finger can tap it.
    static QSize touchSize(const QSize &scaled);

    // Horizontal factor of the lesson and quiz windows (750 design units
    // wide) and of what they show: fx, except that a screen narrower than
    // the design screen gives them at least 600 pixels where it has them.
    static float lessonFactor(int screenWidth);
    // Makes fx (and fxPos) the lesson factor of this instance's screen.
    void useLessonScale();

    // --- screen scaling and style helpers ---
    static void msleep(int ms);
    static QStringList GetChildrenDirList(const QDir &dir);
    static QString GetLearningModeDirName(int mode);
    void setSizePos(QWidget *widget, const QString &mode, int x, int y, int w, int h) const;
    QSize GetAdaptionSize(int w, int h) const;
    void setlabelText(QLabel *label, const QColor &colour, const QFont &font,
                      const QString &text) const;
    int GetStringMaxWidth(const QString &text) const;
    // A font whose design point size is scaled by fx like every other size
    // (at least 1 point).
    QFont designFont(const QString &family, int designPoints, int weight = QFont::Normal) const;
    void btnStyleSheet(QPushButton *button, int x, int y, const QString &normal,
                       const QString &hover, const QString &pressed) const;
    void lableStySheet(QLabel *label, int x, int y, const QString &picture) const;

    // --- course files and enciphered documents ---
    QStringList GetCatalog(const QString &directory, const QString &label) const;
    QString DocDecrypt(const QString &sourcePath);
    static void XorEncryAndDecry(const QByteArray &input, QByteArray &output, char key);
    void clearTempDocDecryptStrList();
    static QString ReadFileContent(const QString &path);
    static void ResortFiles(QStringList &names);
    // Slide file names of a slide-class directory, filtered, sorted, resorted.
    static QStringList GetSlideList(const QString &slideDirectory);
    // Path of the plain animation partner of a slide, or empty when its name
    // carries no slide suffix. The partner exists when that file exists.
    static QString GetAnimationPartnerPath(const QString &slidePath);

    // --- lesson markup ---
    static BubbleKind GetBubbleText(QString &text);

    QStringList tempDocDecryptStrList;

    float fx = 1.0f;    // sizes
    float fy = 1.0f;
    float fxPos = 1.0f; // positions; equal to the size factors
    float fyPos = 1.0f;

    API_MyDataPool dataPool;
};
