#pragma once

#include "app/API_MyAPIs.h"
#include "bubble/CloseCodes.h"

#include <QHash>
#include <QPixmap>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QButtonGroup;
class QCloseEvent;
class QKeyEvent;
class QMovie;
class QPaintEvent;
class QPushButton;
class QTextBrowser;
class clickTime;

namespace Ui {
class QAWindow;
}

// One quiz of a lesson: the question, one radio button per option, submit,
// then the result and the explanation. Reports through its signals only; the
// caller shows it and destroys it after signal_close.
class QAWindow : public QWidget
{
    Q_OBJECT
public:
    // quizText: a converted quiz item (converted once or twice).
    QAWindow(const QString &classFolder, const QString &quizText, QWidget *parent = nullptr);
    ~QAWindow() override;

    // Sets description, answer and analysis from a converted quiz.
    void GetUsefulContent(const QString &quizText);
    // Question id of a converted quiz; needs no window.
    static quint8 GetQuestionID(QString quizText);
    // Option count of a converted quiz, also kept by the window.
    quint8 GetOptionCount(QString quizText);
    // Animation file names of the stored description.
    QStringList GetGIFList() const;

    QString description() const { return m_description; }
    QString answer() const { return m_answer; }
    QString analysis() const { return m_analysis; }
    quint8 optionCount() const { return m_optionCount; }
    int answeredState() const { return m_answered; }

    static constexpr int kCloseLeft = CloseCode::kQuizLeft;
    static constexpr int kCloseBySystem = CloseCode::kQuizBySystem;

signals:
    void signal_sumbit();
    void signal_close(int closeCode);

public slots:
    void on_btn_back_clicked();
    void slot_btn_submit_clicked();
    void SubAnimate(int frameNumber);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Q_DISABLE_COPY(QAWindow)

    void setUpWindow();
    void buildRows();
    void addRow(QWidget *widget);
    void startAnimation(const QString &name);
    QTextBrowser *makeBrowser(const QString &html);

    QScopedPointer<Ui::QAWindow> ui;
    clickTime *m_clickGuard = nullptr;
    API_MyAPI m_api;
    QString m_classFolder;
    QString m_description;
    QString m_answer;
    QString m_analysis;
    quint8 m_optionCount = 0;
    int m_answered = -1;
    QTextBrowser *m_questionView = nullptr;
    QTextBrowser *m_analysisView = nullptr;
    QButtonGroup *m_optionGroup = nullptr;
    QWidget *m_answerPanel = nullptr;
    QPushButton *m_submitButton = nullptr;
    QStringList m_animations;
    QHash<QMovie *, QUrl> m_animationUrls;
    QPixmap m_background;
};
