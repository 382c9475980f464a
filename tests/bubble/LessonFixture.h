#pragma once

#include <QString>
#include <QStringList>

// Small bubble-mode courses written into the temporary data root.
namespace LessonFixture
{

// Course folder of the given subject/part: <course root>/en/<subject>/<part>/Text.
QString textFolder(const QString &subject, const QString &part);

// Writes {class}/{class}.txt.et, enciphered like an installed course file.
void writeLesson(const QString &subject, const QString &part, const QString &className,
                 const QString &document);

// Joins items with the item separator.
QString document(const QStringList &items);

// "<*text\r\n" + body.
QString textItem(const QString &body);

// A quiz item with four options A-D, answer B.
QString quizItem(int id);

// Writes the part's Text/catalog.txt.
void writeCatalog(const QString &subject, const QString &part, const QStringList &classes);

// Opens the database, creates the tables for the course tree and registers
// the learner (who becomes user_name_G). False when any step failed.
bool registerLearner(const QString &name);

} // namespace LessonFixture
