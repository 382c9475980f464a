#pragma once

#include <QCoreApplication>

class QLabel;

// A short notice near the bottom of the screen that goes by itself and takes
// neither input nor focus: the learner learns that a save failed without a
// box to answer at every step of a lesson.
class SaveNotice
{
    Q_DECLARE_TR_FUNCTIONS(SaveNotice)
public:
    static constexpr int kShownMs = 4000;

    // "Progress could not be saved!"; shown again, it stays kShownMs longer.
    static void showSaveFailed();
    // The notice while it is up, else null.
    static QLabel *current();
};
