#pragma once

#include "accounts/ProgressReport.h"

#include <QList>
#include <QPair>
#include <QString>

// The class report as one self-contained HTML page: no script, no files or
// addresses outside it, every shown text escaped. Per laptop, learners in
// name order; per learner and subject a bar of the classes finished and
// started out of those the course lists, and the quizzes answered; below it
// one line per part. Fits a phone's width and prints on A4.
namespace ProgressPage {

// A source that could not be read, shown at the top of the page.
using Unread = QPair<QString, QString>; // laptop, reason

QString html(const QList<ProgressReport::Laptop> &laptops, const QList<Unread> &unread = {});

// The subject's name as the home page shows it in English and in Chinese
// ("Python Lessons", "Python 课程"); other subjects by their display name.
QString subjectTitle(const QString &subject);

} // namespace ProgressPage
