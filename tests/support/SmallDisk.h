#pragma once

#include "TestSupport.h"

#include <QString>
#include <QtGlobal>

namespace TestSupport
{

// Puts the process into a mount namespace of its own (and a user namespace
// when it is not root), so that a test can mount small file systems that
// nobody else sees and that go with the process. Must run while the process
// has one thread. Returns why it could not, or an empty text.
QString enterMountNamespace();
// What enterMountNamespace returned; "not tried" before it ran.
QString mountNamespaceProblem();

qint64 freeBytes(const QString &folder);

// A tmpfs of `size` bytes over `folder` while it lives (in the namespace).
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Fills the disk with files of its own until at most `left` bytes are free.
    bool leaveFree(qint64 left);
    // Removes those files again.
    void release();

private:
    QString m_folder;
    bool m_mounted = false;
    int m_fillers = 0;
};

} // namespace TestSupport

// Like VERODESK_TEST_MAIN, in a mount namespace of the test's own; a test
// that needs it skips when mountNamespaceProblem() is not empty.
#define VERODESK_TEST_MAIN_WITH_MOUNTS(TestObject)                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestSupport::prepareEnvironment();                                                         \
        TestSupport::enterMountNamespace();                                                        \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
