/*
 * Connects API_MyAPI to CourseStore: the calls are passed on, with the temporary folder and the
 * document key taken from Settings and the list of deciphered files from the object itself.
 */
#include "app/API_MyAPIs.h"
#include "app/Settings.h"
#include "course/CourseStore.h"

#include <QDebug>

QStringList API_MyAPI::GetCatalog(const QString &directory, const QString &label) const
{
    const QStringList entries = CourseStore::readCatalog(directory);
    qDebug() << "读取目录" << label << directory << entries.size();
    return entries;
}

QString API_MyAPI::DocDecrypt(const QString &sourcePath)
{
    return CourseStore::decipherToTemporary(sourcePath, tempDocDecryptStrList, Settings::tempDir(),
                                            Settings::documentKey());
}

void API_MyAPI::XorEncryAndDecry(const QByteArray &input, QByteArray &output, char key)
{
    // CourseBuild enciphers and CourseCheck deciphers with this same function, so one call serves
    // both directions.
    CourseStore::xorBytes(input, output, key);
}

void API_MyAPI::clearTempDocDecryptStrList()
{
    // Empties the list alone; no file is deleted here.
    tempDocDecryptStrList.clear();
}

QString API_MyAPI::ReadFileContent(const QString &path)
{
    return CourseStore::readTextFile(path);
}

void API_MyAPI::ResortFiles(QStringList &names)
{
    CourseStore::resortFiles(names);
}

QStringList API_MyAPI::GetSlideList(const QString &slideDirectory)
{
    return CourseStore::slideList(slideDirectory);
}

QString API_MyAPI::GetAnimationPartnerPath(const QString &slidePath)
{
    return CourseStore::animationPartnerPath(slidePath);
}
