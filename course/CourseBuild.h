#pragma once

#include "course/CourseCheck.h"

#include <QString>

// Turns a tree of plain course files into the enciphered tree the program
// reads: lesson documents, slides and introduction pictures are enciphered
// (".et" appended), everything else is copied. DEST appears whole or not at
// all: the tree is written beside it and then moved into place.
namespace CourseBuild {

enum class Outcome { Built, Refused, Exists, Failed };

struct Options
{
    char key = 0;
    bool force = false; // build despite errors, replace an existing DEST
};

// Whether the file at this path below the course folder ("en/python/...")
// is one the program reads deciphered.
bool isEnciphered(const QString &coursePath);

// Checks source (CourseCheck, source layout) into report, then builds.
// Refused: the check found errors (and no force); Exists: dest exists (and
// no force); Failed: error says why (nothing is left at dest).
Outcome build(const QString &source, const QString &dest, const Options &options,
              CourseCheck::Result &report, QString &error);

} // namespace CourseBuild
