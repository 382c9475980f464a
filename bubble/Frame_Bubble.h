#pragma once

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "bubble/LessonMarkup.h"

#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

class PicBrowser;
class PicBubble;
class QAWindow;
class QEvent;
class QLabel;
class QPaintEvent;
class QPushButton;

namespace Ui
{
class Bubble;
}

// One revealed lesson item: the teacher's avatar and a white rounded bubble
// holding text, code, a picture, an animation's first frame or a quiz's
// review button.
class Bubble : public QWidget
{
    Q_OBJECT
public:
    Bubble(const QString &classFolder, const QString &itemText, QWidget *parent = nullptr);
    ~Bubble() override;

    BubbleKind kind() const { return m_kind; }
    QString itemText() const { return m_itemText; }
    QRect contentRect() const { return QRect(m_contentX, m_contentY, m_contentW, m_contentH); }
    QWidget *contentWidget() const { return m_content; }
    PicBubble *picture() const { return m_picture; }
    QPushButton *overlayButton() const { return m_overlay; }
    QPushButton *reviewButton() const { return m_reviewButton; }
    PicBrowser *picBrowser() const;
    QAWindow *quizWindow() const;

public slots:
    void slot_CreatePicBrowserWindow();
    void slot_CreateQAWindowFromReviewBtn();
    void slot_PIC_and_QA_close(const int &closeCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Q_DISABLE_COPY(Bubble)

    void buildText();
    void buildCode();
    void buildQuiz();
    void buildPicture();
    void placeContent(QWidget *content);
    // A design length inside the bubble, scaled with its width.
    int scaled(int design) const;
    int textWidth(const QString &text) const;
    // Gives the code the largest font up to its design size in which lines
    // of the usual length fit the room.
    void fitCodeFont(QWidget *code, int room) const;
    void setHolderIgnoresMouse(bool ignore);

    QScopedPointer<Ui::Bubble> ui;
    API_MyDataPool pool;
    API_MyAPI api;
    QPointer<PicBrowser> m_picBrowser;
    QPointer<QAWindow> m_quizWindow;
    QString m_classFolder;
    QString m_itemText;
    BubbleKind m_kind = BubbleKind::None;
    QLabel *m_avatar = nullptr;
    QPushButton *m_overlay = nullptr;
    PicBubble *m_picture = nullptr;
    QPushButton *m_reviewButton = nullptr;
    QWidget *m_content = nullptr;
    int m_contentX = 0;
    int m_contentY = 0;
    int m_contentW = -1;
    int m_contentH = -1;
};
