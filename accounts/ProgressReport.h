#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What every learner has done in every class the course lists, read from
// the learner database without writing to it (also while the program has it
// open). Administrators are left out. No widgets: the course tool uses it.
namespace ProgressReport {

struct ClassProgress
{
    QString learner; // display form
    QString subject;
    QString part;
    QString className;
    bool slides = false;
    // As stored; "0" when the database has no column or row for the class.
    QString status = QStringLiteral("0");
    QString page = QStringLiteral("0");
    QString quiz = QStringLiteral("0"); // bubble mode only
    int quizzes = 0;         // quizzes in the lesson document
    int quizzesAnswered = 0; // of those, the ones that count as answered

    bool finished() const;
    bool started() const;
};

struct Report
{
    QStringList learners; // display form, in registration order
    QList<ClassProgress> classes;
};

// Reads the database and the course tree under courseRoot (the language
// the program would show; key deciphers the lesson documents, for their
// quizzes). False, with error set, when the database cannot be opened
// read-only or read.
bool collect(const QString &databasePath, const QString &courseRoot, char key, Report &report,
             QString &error);

// Per learner, subject and part: classes finished of classes listed and
// classes started in each mode, quizzes answered.
QString text(const Report &report);

// "learner,subject,part,mode,class,status,page,quiz", one row per learner
// and class.
QString csv(const Report &report);

} // namespace ProgressReport
