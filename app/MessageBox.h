#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so that a test can
// answer the next ones without a modal loop: a planned answer is returned at
// once and no box is shown. Title, text and icon of every box are kept
// either way.
class MessageBox
{
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    static Button warning(QWidget *parent, const QString &title, const QString &text,
                          Buttons buttons = QMessageBox::Ok,
                          Button defaultButton = QMessageBox::NoButton);
    static Button information(QWidget *parent, const QString &title, const QString &text,
                              Buttons buttons = QMessageBox::Ok,
                              Button defaultButton = QMessageBox::NoButton);
    static Button question(QWidget *parent, const QString &title, const QString &text,
                           Buttons buttons = Buttons(QMessageBox::Yes | QMessageBox::No),
                           Button defaultButton = QMessageBox::NoButton);
    static Button critical(QWidget *parent, const QString &title, const QString &text,
                           Buttons buttons = QMessageBox::Ok,
                           Button defaultButton = QMessageBox::NoButton);
    // As the four above, with the text shown in the given format.
    static Button show(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                       const QString &text, Buttons buttons, Button defaultButton,
                       Qt::TextFormat format = Qt::AutoText);

    // For tests: the next box is answered with button instead of being shown.
    // Several calls plan several boxes, in order.
    // The program's look for a box: the interface family, buttons a finger
    // can tap. Called for every box shown here.
    static void prepare(QMessageBox &box);

    static void setNextAnswer(Button button);
    static int plannedAnswers();
    // Forgets planned answers and what was recorded.
    static void reset();

    struct Shown {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    // Every box since reset(), oldest first, answered from the plan or not.
    static QList<Shown> shown();

    static int count();
    static QString lastTitle();
    static QString lastText();
    static QMessageBox::Icon lastIcon();
};
