/*
 * Answers a message box from a queue of planned answers or, when that is empty, by running a modal
 * QMessageBox. The four kinds all end in show(), which records the box, then looks at the plan,
 * and only then builds a real one. Plan and record sit in one process-wide object without a lock,
 * and the record grows with every box until reset().
 */
#include "app/MessageBox.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"

#include <QDialogButtonBox>
#include <QList>
#include <QPushButton>

namespace {

// Qt names the standard buttons through this context; carrying the texts in
// our own catalogue gives the boxes Chinese buttons without Qt's catalogues.
[[maybe_unused]] const char *const kButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
};

// The plan is a queue: setNextAnswer() appends and show() takes from the front. With Yes and then
// No planned, the first box returns Yes, the second No and the third is really shown.
struct Record {
    QList<QMessageBox::StandardButton> planned;
    QList<MessageBox::Shown> shown;
};

Record &record()
{
    static Record r;
    return r;
}

} // namespace

MessageBox::Button MessageBox::warning(QWidget *parent, const QString &title,
                                       const QString &text, Buttons buttons,
                                       Button defaultButton)
{
    return show(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::information(QWidget *parent, const QString &title,
                                           const QString &text, Buttons buttons,
                                           Button defaultButton)
{
    return show(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::question(QWidget *parent, const QString &title,
                                        const QString &text, Buttons buttons,
                                        Button defaultButton)
{
    return show(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::critical(QWidget *parent, const QString &title,
                                        const QString &text, Buttons buttons,
                                        Button defaultButton)
{
    return show(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

MessageBox::Button MessageBox::show(QMessageBox::Icon icon, QWidget *parent,
                                    const QString &title, const QString &text, Buttons buttons,
                                    Button defaultButton, Qt::TextFormat format)
{
    Record &r = record();
    // Recorded before anything else, so count() and lastText() already include a box that is still
    // open.
    r.shown.append({title, text, icon});
    // The planned answer is returned as it is, without a check that the box would have offered
    // that button.
    if (!r.planned.isEmpty())
        return r.planned.takeFirst();

    // Buttons and default chosen as QMessageBox's own static functions do.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(format);
    const auto *buttonBox = box.findChild<QDialogButtonBox *>();
    // Each standard button is one bit, so the mask walks them from the lowest up. For Yes|No it
    // adds Yes (0x4000) before No (0x10000), in whatever order the caller named them.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        const uint standard = uint(buttons) & mask;
        if (!standard)
            continue;
        QPushButton *button = box.addButton(Button(standard));
        // The first match stays the default; later buttons are only added.
        if (box.defaultButton())
            continue;
        // Without a wish from the caller, the first button with the accept role is chosen. Ok has
        // that role, but Yes has a role of its own, so a plain Yes/No question gets no default
        // here.
        const bool chosen = defaultButton == QMessageBox::NoButton
                                ? buttonBox && buttonBox->buttonRole(button)
                                                   == QDialogButtonBox::AcceptRole
                                : standard == uint(defaultButton);
        if (chosen)
            box.setDefaultButton(button);
    }
    prepare(box);
    // -1 stands for no button, so it is turned into Cancel even where the box had no Cancel
    // button.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

void MessageBox::prepare(QMessageBox &box)
{
    // Only the family is replaced; size and weight stay the box's own. An empty name leaves the
    // font alone.
    if (!API_MyDataPool::g_fontName.isEmpty()) {
        QFont font = box.font();
        font.setFamily(API_MyDataPool::g_fontName);
        box.setFont(font);
    }
    // The box sizes its buttons itself: only a style sheet's minimum holds.
    box.setStyleSheet(QStringLiteral("QPushButton{min-height:%1px;min-width:80px;}")
                          .arg(API_MyAPI::kTouchMinimum));
}

void MessageBox::setNextAnswer(Button button)
{
    record().planned.append(button);
}

int MessageBox::plannedAnswers()
{
    return record().planned.size();
}

void MessageBox::reset()
{
    record() = Record();
}

QList<MessageBox::Shown> MessageBox::shown()
{
    // The list is returned by value, so boxes shown later do not change what the caller holds.
    return record().shown;
}

int MessageBox::count()
{
    return record().shown.size();
}

QString MessageBox::lastTitle()
{
    const QList<Shown> &all = record().shown;
    // An empty string can also be a box's real title; count() tells the two apart.
    return all.isEmpty() ? QString() : all.last().title;
}

QString MessageBox::lastText()
{
    const QList<Shown> &all = record().shown;
    return all.isEmpty() ? QString() : all.last().text;
}

QMessageBox::Icon MessageBox::lastIcon()
{
    const QList<Shown> &all = record().shown;
    return all.isEmpty() ? QMessageBox::NoIcon : all.last().icon;
}
