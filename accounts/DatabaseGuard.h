#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class API_MySQLite;

// Start-up care of the learner database file. After OpenDB, a file that
// passes SQLite's quick check and holds accounts is copied into the backup
// folder, space permitting. A damaged file, or one without accounts while a
// backup has some, is moved aside (never deleted) and the newest sound backup
// with accounts takes its place; a new database starts only when no backup
// can be used. A restore that cannot be completed changes nothing and is
// tried again at the next start.
class DatabaseGuard
{
public:
    enum class Outcome {
        BackedUp,      // sound, and a backup was written
        Sound,         // sound, but no backup was written (no accounts, no room, error)
        Restored,      // damaged or emptied: moved aside, a backup put in its place
        Replaced,      // damaged: moved aside, a new database started (no usable
                       // backup; those there are moved to unusableBackupDir())
        RestoreFailed, // damaged or emptied, and the backup could not be put in place:
                       // all files as they were, the connection left closed
        Unchecked,     // could not be checked or moved (no file access)
        Locked,        // another connection holds the database: nothing done
    };

    static constexpr int kKeptBackups = 3;
    // Free space a backup must leave behind: twice the database plus this,
    // so that the saves after it still find room for their journal.
    static constexpr qint64 kReserveBytes = qint64(8) << 20;
    // What a statement waits for another connection's lock during start-up.
    static constexpr int kStartBusyTimeoutMs = 250;

    // Runs on the shared connection, which OpenDB has opened or tried to.
    static Outcome checkAtStartup(API_MySQLite &db);

    // The home page's database start-up: OpenDB, the check above,
    // CreatAccountTable, CreateSubjectTable. False when another connection
    // held the database locked: each statement waited at most
    // kStartBusyTimeoutMs, the work stopped at the first lock, and the caller
    // tries again later. `outcome`, when given, receives the check's outcome.
    static bool startUp(API_MySQLite &db, Outcome *outcome = nullptr);

    // Backups of the database, newest first: numbered ones by their number,
    // then the clock-named ones of earlier versions by name.
    static QStringList backups();
    // Name of the backup with this sequence number.
    static QString backupName(qint64 sequence);
    // Where the backups go that were there when a damaged database had to
    // be replaced by a new one: kept, and never rotated out.
    static QString unusableBackupDir();
    // Name beside the database file that a damaged file is moved to.
    static QString damagedName(const QString &stamp);
};
