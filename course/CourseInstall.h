#pragma once

#include "course/CourseCheck.h"

#include <QString>

// Puts a built course tree in place of a data root's course folder so that
// a kill at any moment leaves the old or the new tree whole: the new tree
// is written beside the live one under a temporary name, synced, and
// exchanged with it by one rename; the old tree stays as "course.previous".
// Refused while a home screen holds the data root's lock.
namespace CourseInstall {

enum class Outcome { Done, Refused, Busy, Failed };

QString previousName(); // "course.previous"

// pack: a build output (a course folder or a data root holding one) or a
// ".tar" of one. Refused: the pack's check (into report) found errors.
Outcome install(const QString &pack, const QString &dataRoot, char key,
                CourseCheck::Result &report, QString &error);

// Swaps "course.previous" and "course" back.
Outcome rollback(const QString &dataRoot, QString &error);

// Unpacks a tar archive (ustar, GNU long names, pax paths) into the empty
// folder target: folders and regular files only, each below target and at
// most CourseCheck::kFileSizeLimit bytes, every file synced.
bool extractTar(const QString &archive, const QString &target, QString &error);

} // namespace CourseInstall
