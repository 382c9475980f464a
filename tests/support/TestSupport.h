#pragma once

#include <QApplication>
#include <QList>
#include <QRandomGenerator>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtTest>

namespace TestSupport {

// Prepares a private data root (with the usual empty folders and a course
// root holding "en") and a private HOME under one temporary directory, before
// anything reads the settings. Called by VERODESK_TEST_MAIN.
void prepareEnvironment();

QString dataRoot();  // the temporary data root, ending in "/"
QString homeDir();   // the temporary HOME

// Writes a file (and its folders); returns false when it could not.
bool writeFile(const QString &path, const QByteArray &content);

// Copies a folder's files and folders, hidden ones too, into another
// (made when missing); false at the first that could not be copied.
bool copyTree(const QString &from, const QString &to);

// Runs a program to its end; code stays -1 when it did not finish normally.
struct ProgramRun {
    int code = -1;
    QString out;
    QString errors;
};
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      int timeoutMs = 240000);

// Seeds generator from VERODESK_KILL_SEED, or from a fresh seed, and prints
// the seed so that a failing run can be replayed.
void seedReplayably(QRandomGenerator &generator);

// A file's bytes, or "<unreadable>" when it cannot be read.
QByteArray readAll(const QString &path);

} // namespace TestSupport

// Like QTEST_MAIN, with a private data root and HOME.
#define VERODESK_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestSupport::prepareEnvironment();                                                         \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
