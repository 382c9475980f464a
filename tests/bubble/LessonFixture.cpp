/*
 * Builds small courses on disk and prepares a learner for them. Items made by the text and quiz
 * helpers are joined into one document, which is then enciphered and stored under its class name,
 * while the catalog lists the classes of a part. Paths start from the course root as it is set at
 * the time of the call, so the settings must be in place first.
 */
#include "LessonFixture.h"

#include "TestSupport.h"
#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"

namespace LessonFixture
{

QString textFolder(const QString &subject, const QString &part)
{
    return Settings::courseRoot() + QStringLiteral("en/") + subject + QLatin1Char('/') + part +
           QStringLiteral("/Text");
}

void writeLesson(const QString &subject, const QString &part, const QString &className,
                 const QString &document)
{
    QByteArray enciphered;
    API_MyAPI::XorEncryAndDecry(document.toUtf8(), enciphered, Settings::documentKey());
    TestSupport::writeFile(textFolder(subject, part) + QLatin1Char('/') + className +
                               QLatin1Char('/') + className + QStringLiteral(".txt.et"),
                           enciphered);
}

QString document(const QStringList &items)
{
    // The separator also follows the last item: a and b give a, separator, b, separator. An empty
    // list still gives one separator.
    return items.join(QStringLiteral("\r\n*>\r\n")) + QStringLiteral("\r\n*>\r\n");
}

QString textItem(const QString &body)
{
    return QStringLiteral("<*text\r\n") + body;
}

QString quizItem(int id)
{
    return QStringLiteral("<*qa_id@%1_num@4\r\n<#descpt\r\nWhich one?\r\nA．one\r\nB．two\r\n"
                          "C．three\r\nD．four\r\n#>\r\n<#answer\r\nB\r\n#>\r\n<#analysis\r\n"
                          "Two it is.\r\n#>")
        .arg(id);
}

void writeCatalog(const QString &subject, const QString &part, const QStringList &classes)
{
    // One class name per line, the last line ended too.
    TestSupport::writeFile(textFolder(subject, part) + QStringLiteral("/catalog.txt"),
                           classes.join(QLatin1Char('\n')).toUtf8() + '\n');
}

bool registerLearner(const QString &name)
{
    API_MySQLite lite;
    if (!lite.OpenDB() || !lite.CreatAccountTable())
        return false;
    lite.CreateSubjectTable();
    if (lite.AddUserRecord(name, QStringLiteral("secret"), QStringLiteral("Pet?"),
                           QStringLiteral("cat")) != 0)
        return false;
    const QStringList tables = lite.GetSubjectTableList();
    for (const QString &table : tables) {
        if (lite.AddUserRecordToSubjectTable(name, table) != 0)
            return false;
    }
    // Set only after each subject table has taken the learner, so a false return leaves the
    // previous name in place.
    API_MyDataPool::user_name_G = name;
    return true;
}

} // namespace LessonFixture
