#pragma once

#include <QString>
#include <QStringList>

class API_MySQLite;

// Start-up care of the learner database file. After OpenDB, a file that
// passes SQLite's quick check is copied into the backup folder; a damaged
// one is moved aside (never deleted) and the newest backup that passes the
// check takes its place, or a new database starts when there is none.
class DatabaseGuard
{
public:
    enum class Outcome {
        BackedUp,    // sound, and a backup was written
        Sound,       // sound, but no backup could be written
        Restored,    // damaged: moved aside, a backup put in its place
        Replaced,    // damaged: moved aside, a new database started
        Unchecked,   // could not be checked or moved (no file access)
    };

    static constexpr int kKeptBackups = 3;

    // Runs on the shared connection, which OpenDB has opened or tried to.
    static Outcome checkAtStartup(API_MySQLite &db);

    // Backups of the database, newest first.
    static QStringList backups();
    // Name beside the database file that a damaged file is moved to.
    static QString damagedName(const QString &stamp);
};
