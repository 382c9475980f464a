#pragma once

#include "SampleArt.h"
#include "SampleLesson.h"

#include <QString>
#include <QVector>

// The content of the sample course: subjects, parts and classes.
namespace SampleContent {

struct Class {
    QString name;      // directory name and catalogue entry
    QString blurb;     // line under the title of the introduction picture
    SampleLesson lesson;
    bool inText = true;
    bool inSlides = true;
    QString slideSuffix = QStringLiteral(".JPG.et");
};

struct Part {
    QString name;
    QString symbol;
    bool hasTextTree = true; // false: slide mode only, no Text/catalog.txt
    QVector<Class> classes;
};

struct Subject {
    QString name;
    QString title;
    QString symbol;
    SampleArt::Theme theme;
    QVector<Part> parts;
};

Subject python();
Subject quorvale();

} // namespace SampleContent
