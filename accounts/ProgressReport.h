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

// One source of a class report: a laptop's data root or its database.
struct Laptop
{
    QString name; // the source's folder or file name, without ".db"
    Report report;
};

// The laptop column's name for a source path.
QString laptopName(const QString &sourcePath);

// Per learner, subject and part: classes finished of classes listed and
// classes started in each mode, quizzes answered.
QString text(const Report &report);

// One laptop: text() of its report. Several: each laptop's text under its
// name, then one line per learner across the laptops (the same name on two
// laptops is two learners, labelled with the laptop).
QString text(const QList<Laptop> &laptops);

// "laptop,learner,subject,part,mode,class,status,page,quiz", one row per
// laptop, learner and class. A cell that a spreadsheet would take for a
// formula (beginning with =, +, -, @, a tab or a carriage return) gets a
// leading "'".
QString csv(const QList<Laptop> &laptops);

// Totals of one learner over a set of classes.
struct Totals
{
    int listed = 0;
    int finished = 0;
    int started = 0; // finished ones included
    int quizzes = 0;
    int answered = 0;
    void add(const ClassProgress &p);
};

} // namespace ProgressReport
