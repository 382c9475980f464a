#pragma once

#include <QString>

// Writes a complete sample data root: two English subjects with parts,
// classes, enciphered lessons, slides and introduction pictures, the empty
// folders the program expects and the tutorial pictures.
namespace SampleCourse {

bool write(const QString &dataRoot, char key, QString *error);

} // namespace SampleCourse
