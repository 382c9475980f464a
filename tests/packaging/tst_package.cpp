/*
 * Runs the packaging script once, unpacks the resulting .deb into a temporary folder and compares
 * its files, control data, program and launcher with what is expected. initTestCase() fills m_deb,
 * m_root and m_files, and the other tests only read them; if it fails, Qt Test runs none of them.
 * It needs VERODESK_BUILD_DIR in the environment, and the tests call dpkg, dpkg-deb, readelf and
 * nm. The launcher test works on a copy in a folder of its own, so the unpacked tree stays as it
 * was packaged.
 */
#include "TestSupport.h"

#include "app/Version.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Builds the package from this build tree, unpacks it and checks what it holds.
class TestPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Path of the package as the script printed it. All output of the script is taken as the path,
    // so it must print nothing else to standard output.
    QString m_deb;
    // Has no slash at the end. Paths inside the package begin with one and are simply appended.
    QString m_root;
    // Paths as they will be on the installed system, such as /usr/bin/Verodesk, with m_root cut
    // off.
    QStringList m_files;

    // Returns the trimmed standard output even when the program fails, so callers must look at ok.
    // It is set on each call, which is why a shared flag has to be checked before the next run.
    // The error output goes to the test log on failure.
    static QString run(const QString &program, const QStringList &arguments, bool *ok)
    {
        const TestSupport::ProgramRun done = TestSupport::runProgram(program, arguments, 480000);
        *ok = done.code == 0;
        if (!*ok)
            qWarning().noquote() << program << done.errors;
        return done.out.trimmed();
    }

    // Reads one field of the control data. A failed read gives an empty string, which makes the
    // caller's comparison fail.
    QString field(const QString &name)
    {
        bool ok = false;
        const QString value = run(QStringLiteral("dpkg-deb"), {"-f", m_deb, name}, &ok);
        return ok ? value : QString();
    }

    QString unpacked(const QString &path) const
    {
        return QString::fromUtf8(TestSupport::readAll(m_root + path));
    }

    // A shell script that prints its name and its arguments.
    static QByteArray standIn(const QByteArray &name)
    {
        // Started with "-platform xcb", standIn("packaged") prints "packaged -platform xcb", which
        // shows both who ran and what was passed on.
        return "#!/bin/sh\necho " + name + " \"$@\"\n";
    }

    static bool writeProgram(const QString &path, const QByteArray &content, bool executable)
    {
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        // setPermissions() replaces the whole mode, so a file written with executable false has no
        // execute bit left. It comes second because the file must exist first.
        return TestSupport::writeFile(path, content) && QFile::setPermissions(path, permissions);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        bool ok = false;
        const QString out = m_work.filePath(QStringLiteral("dist"));
        m_deb = run(QStringLiteral(VERODESK_PACKAGE_SCRIPT),
                    {qEnvironmentVariable("VERODESK_BUILD_DIR"), out}, &ok);
        QVERIFY2(ok, "package.sh failed");
        const QString arch = run(QStringLiteral("dpkg"), {"--print-architecture"}, &ok);
        QVERIFY(ok);
        // For version 1.2 on amd64 this expects dist/verodesk_1.2_amd64.deb. A stray line printed
        // by the script would fail here too.
        QCOMPARE(m_deb, out + QStringLiteral("/verodesk_") + QString::fromLatin1(Version::kNumber)
                            + QLatin1Char('_') + arch + QStringLiteral(".deb"));

        m_root = m_work.filePath(QStringLiteral("root"));
        run(QStringLiteral("dpkg-deb"), {"-x", m_deb, m_root}, &ok);
        QVERIFY(ok);
        // The fontconfig link has an absolute target that need not exist on the test machine, and
        // Qt lists a dangling link only with QDir::System. Hidden files are included so that the
        // count of files is complete.
        QDirIterator it(m_root, QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            m_files << it.next().mid(m_root.size());
    }

    void files_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"/usr/bin/Verodesk", "/usr/bin/verodesk-course", "/usr/bin/verodesk-start",
              "/usr/share/applications/verodesk.desktop", "/etc/xdg/autostart/verodesk.desktop",
              "/usr/share/fontconfig/conf.avail/61-verodesk-piboto.conf",
              "/etc/fonts/conf.d/61-verodesk-piboto.conf", "/usr/share/doc/verodesk/copyright",
              "/usr/share/doc/verodesk/changelog.gz", "/usr/share/icons/hicolor/64x64/apps/verodesk.png",
              "/usr/share/man/man1/Verodesk.1.gz", "/usr/share/man/man1/verodesk-course.1.gz",
              "/usr/share/man/man1/verodesk-start.1.gz"})
            QTest::newRow(path) << path;
    }

    void files()
    {
        QFETCH(QString, path);
        QVERIFY2(m_files.contains(path), qPrintable(m_files.join(QLatin1Char(' '))));
    }

    void nothingElseAndNothingUnderUsrLocal()
    {
        // The number of rows in files_data(). As files() finds each of those, an equal count means
        // that nothing else is packed. A new file in the package needs a new row and a higher
        // number here.
        QCOMPARE(m_files.size(), 13);
        for (const QString &path : qAsConst(m_files))
            QVERIFY2(!path.startsWith(QLatin1String("/usr/local/")), qPrintable(path));
    }

    void packagedProgramIsThisVersion()
    {
        bool ok = false;
        // Starts the unpacked program itself. Its answer, the control field and the header
        // compiled into this test must all give the same version.
        const QString printed = run(m_root + QStringLiteral("/usr/bin/Verodesk"), {"--version"}, &ok);
        QVERIFY(ok);
        QCOMPARE(printed, QStringLiteral("Verodesk ") + QString::fromLatin1(Version::kNumber));
        QCOMPARE(field(QStringLiteral("Version")), QString::fromLatin1(Version::kNumber));
    }

    // The update window is part of the program: it links QtNetwork itself and
    // exports nothing of its own for a module to take.
    void programLinksNetworkAndExportsNothing()
    {
        const QString program = m_root + QStringLiteral("/usr/bin/Verodesk");
        bool ok = false;
        const QString dynamic = run(QStringLiteral("readelf"), {"-d", program}, &ok);
        QVERIFY(ok);
        // readelf writes directly needed libraries in brackets. One that is only pulled in by
        // another library is not listed, so this shows that the program links it itself.
        QVERIFY(dynamic.contains(QStringLiteral("[libQt5Network.so.5]")));
        const QString symbols = run(QStringLiteral("nm"), {"-D", "--defined-only", program}, &ok);
        QVERIFY(ok);
        // Names that come from the linker and the C startup code, not from the program's sources.
        const QStringList linkerSymbols = {"__bss_start", "_edata", "_end", "_IO_stdin_used"};
        for (const QString &line : symbols.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            // A defined symbol has an address, a type letter and a name. Any other shape stops the
            // test before the fields are used by position.
            QVERIFY2(fields.size() == 3, qPrintable(line));
            // Weak symbols are inline functions of Qt's headers that its
            // libraries share with the program.
            const bool weak = fields.at(1) == QLatin1String("W") || fields.at(1) == QLatin1String("V");
            QVERIFY2(weak || linkerSymbols.contains(fields.at(2)), qPrintable(line));
        }
    }

    void depends_data()
    {
        QTest::addColumn<QString>("package");
        // Run or loaded at run time.
        for (const char *name : {"libqt5sql5-sqlite", "unzip", "python3", "psmisc",
                                 "fonts-noto-cjk", "fonts-roboto-unhinted"})
            QTest::newRow(name) << name;
        // Found in the binaries.
        for (const char *name : {"libc6", "libqt5core5a", "libqt5widgets5", "libqt5svg5",
                                 "libqt5sql5", "libqt5network5", "libargon2-1"})
            QTest::newRow(name) << name;
    }

    void depends()
    {
        QFETCH(QString, package);
        QStringList names;
        // Cuts the version off an entry: "libc6 (>= 2.31)" becomes "libc6". Of alternatives such
        // as "a | b" only the first counts.
        for (const QString &entry : field(QStringLiteral("Depends")).split(QLatin1Char(',')))
            names << entry.trimmed().section(QLatin1Char(' '), 0, 0);
        QVERIFY2(names.contains(package), qPrintable(names.join(QLatin1Char(' '))));
    }

    void entriesStartTheLauncher_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("menu") << "/usr/share/applications/verodesk.desktop";
        QTest::newRow("autostart") << "/etc/xdg/autostart/verodesk.desktop";
    }

    void entriesStartTheLauncher()
    {
        QFETCH(QString, path);
        const QStringList lines = unpacked(path).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        // Not "Verodesk" by name: a desktop user's PATH has no /usr/local/sbin,
        // where the updater installs.
        const QStringList exec = lines.filter(QRegularExpression(QStringLiteral("^Exec=")));
        // Comparing the whole list also fails on a second Exec line or on added arguments.
        QCOMPARE(exec, QStringList{QStringLiteral("Exec=verodesk-start")});
        // The entry names a bare command, so the package itself has to bring it, and as an
        // executable file.
        const QFileInfo launcher(m_root + QStringLiteral("/usr/bin/verodesk-start"));
        QVERIFY(launcher.isFile() && launcher.isExecutable());
    }

    // The packaged launcher, with its update path moved into a temporary
    // folder, beside a stand-in for the packaged program, with a stand-in
    // logger that records what would go to the journal.
    void launcherStartsOnlyAWorkingUpdate_data()
    {
        // A null array means that nothing lies at the path, "/" asks for a folder, and an empty
        // array that is not null gives an empty file.
        QTest::addColumn<QByteArray>("update"); // what lies at the update path
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("started");
        // A working update: it answers --version with a name and number, and otherwise prints
        // "update" and its arguments.
        const QByteArray answering = "#!/bin/sh\nif [ \"$1\" = --version ]; then echo Verodesk 9.9;"
                                     " else echo update \"$@\"; fi\n";
        QTest::newRow("no update") << QByteArray() << false << "packaged";
        QTest::newRow("update answering its version") << answering << true << "update";
        QTest::newRow("update not executable") << answering << false << "packaged";
        QTest::newRow("folder at the update path") << QByteArray("/") << false << "packaged";
        QTest::newRow("empty file") << QByteArray("") << true << "packaged";
        // The first 30 bytes hold the #! line and the start of an if that never ends. The kernel
        // can start this file, but the shell gives up on it with an error.
        QTest::newRow("cut short") << answering.left(30) << true << "packaged";
        // This one runs and exits with 0, but answers "update --version". Success alone must not
        // be enough to be chosen.
        QTest::newRow("no version") << QByteArray("#!/bin/sh\necho update \"$@\"\n") << true
                                    << "packaged";
        // Files the kernel cannot run, which a shell would read as commands.
        QTest::newRow("commands without #!") << QByteArray("echo update \"$@\"\n") << true
                                             << "packaged";
        QTest::newRow("garbled program") << QByteArray("\177ELF\necho update \"$@\"\n") << true
                                         << "packaged";
    }

    void launcherStartsOnlyAWorkingUpdate()
    {
        QFETCH(QByteArray, update);
        QFETCH(bool, executable);
        QFETCH(QString, started);
        const QString installed = QStringLiteral("/usr/local/sbin/Verodesk");
        QString script = unpacked(QStringLiteral("/usr/bin/verodesk-start"));
        // Must be found exactly once. If the path were missing or spelled another way, the
        // replacement would do nothing and the launcher would look at the real folder of the test
        // machine.
        QCOMPARE(script.count(installed), 1);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString updatePath = dir.filePath(QStringLiteral("sbin/Verodesk"));
        script.replace(installed, updatePath);
        // Ends in a slash because file names are appended to it directly. The same string goes
        // into PATH.
        const QString bin = dir.filePath(QStringLiteral("bin/"));
        const QString journal = dir.filePath(QStringLiteral("journal"));
        QVERIFY(writeProgram(bin + QStringLiteral("verodesk-start"), script.toUtf8(), true));
        QVERIFY(writeProgram(bin + QStringLiteral("Verodesk"), standIn("packaged"), true));
        QVERIFY(writeProgram(bin + QStringLiteral("logger"),
                             "#!/bin/sh\necho \"$@\" >> '" + journal.toUtf8() + "'\n", true));
        // Tested with isNull() and not isEmpty(), because the empty file is also an update that
        // has to be passed over and reported.
        const bool anUpdate = !update.isNull();
        if (update == "/")
            QVERIFY(QDir().mkpath(updatePath));
        else if (anUpdate)
            QVERIFY(writeProgram(updatePath, update, executable));

        const TestSupport::ProgramRun done = TestSupport::runProgram(
            QStringLiteral("env"),
            {QStringLiteral("PATH=") + bin + QLatin1Char(':') + qEnvironmentVariable("PATH"),
             bin + QStringLiteral("verodesk-start"), QStringLiteral("-platform"),
             QStringLiteral("xcb")});
        QCOMPARE(done.code, 0);
        // One comparison covers the choice and the arguments: "update -platform xcb" appears only
        // if the update was started and got both of them unchanged.
        QCOMPARE(done.out.trimmed(), started + QStringLiteral(" -platform xcb"));
        // An update that is there but not started is named in the journal.
        const bool passedOver = anUpdate && started == QLatin1String("packaged");
        const QByteArray logged = TestSupport::readAll(journal);
        QCOMPARE(logged.contains(updatePath.toUtf8()), passedOver);
        QCOMPARE(done.errors.contains(QStringLiteral("verodesk-start: ")), passedOver);
    }

    void autostartIsAConffile()
    {
        QTemporaryDir control;
        bool ok = false;
        run(QStringLiteral("dpkg-deb"), {"-e", m_deb, control.path()}, &ok);
        QVERIFY(ok);
        // dpkg does not silently overwrite a listed file that was edited locally, so a changed
        // autostart entry survives an upgrade. The exact match also means that no other file is
        // listed.
        QCOMPARE(TestSupport::readAll(control.filePath(QStringLiteral("conffiles"))),
                 QByteArray("/etc/xdg/autostart/verodesk.desktop\n"));
    }

    void pibotoFallsBackToRoboto()
    {
        const QFileInfo link(m_root + QStringLiteral("/etc/fonts/conf.d/61-verodesk-piboto.conf"));
        QVERIFY(link.isSymLink());
        // The target is the place on the installed system, not one below m_root. Following the
        // link would leave the unpacked tree, so the file is read by its own path.
        QCOMPARE(link.symLinkTarget(),
                 QStringLiteral("/usr/share/fontconfig/conf.avail/61-verodesk-piboto.conf"));
        const QString conf = unpacked(QStringLiteral("/usr/share/fontconfig/conf.avail/61-verodesk-piboto.conf"));
        QVERIFY(conf.contains(QStringLiteral("<family>Piboto</family>")));
        // Fontconfig puts families in "accept" after the requested one, so Piboto is still used
        // where it is installed. The match includes the line break and the indent and requires
        // Roboto to come first.
        QVERIFY(conf.contains(QStringLiteral("<accept>\n      <family>Roboto</family>")));
    }

    void copyrightCarriesTheFontLicences()
    {
        const QString copyright = unpacked(QStringLiteral("/usr/share/doc/verodesk/copyright"));
        // The space at the end closes the name, so a longer package name starting the same way
        // does not match.
        QVERIFY(copyright.contains(QStringLiteral("@expo-google-fonts/nunito ")));
        QVERIFY(copyright.contains(QStringLiteral("@expo-google-fonts/source-code-pro ")));
        QVERIFY(copyright.contains(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1")));
        // Every line of the licence text is indented, empty ones written " .".
        const int text = copyright.lastIndexOf(QStringLiteral("\nLicense: OFL-1.1\n "));
        QVERIFY(text > 0);
        // 18 skips the first line break, the 16 characters of "License: OFL-1.1" and the next line
        // break, so the text begins with its own indent. The loop runs to the end of the file, so
        // the licence text has to come last.
        for (const QString &line : copyright.mid(text + 18).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1Char(' ')), qPrintable(line));
    }
};

VERODESK_TEST_MAIN(TestPackage)
#include "tst_package.moc"
