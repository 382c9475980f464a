#pragma once

#include "GifWriter.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// Pictures of the sample course, drawn with QPainter.
namespace SampleArt {

// Colours of one subject.
struct Theme {
    QColor dark;
    QColor light;
    QColor accent;
};

// Part button picture (480 x 780); the subject page writes the caption over
// the lower part, so that area stays plain and dark.
QImage partIcon(const Theme &theme, int number, const QString &symbol, bool hover);
// Class introduction picture.
QImage introPicture(const Theme &theme, const QString &title, const QString &subtitle,
                    const QString &symbol);

// A terminal window with program lines and, below a rule, their output.
QImage terminal(const QString &title, const QStringList &code, const QStringList &output,
                QSize size = QSize(720, 420));
// The same window typing the program line by line, then the output.
QVector<GifWriter::Frame> typing(const QString &title, const QStringList &code,
                                 const QStringList &output, QSize size = QSize(640, 360));

// A Quorvale stack of code blocks ("move 2", "turn right", ...).
QImage blocks(const QStringList &stack, QSize size = QSize(520, 420));

// A Quorvale grid world: the robot walks the path (cells "x,y"), walls are
// cells it cannot enter, the star is the goal.
struct GridWorld {
    int columns = 6;
    int rows = 4;
    QVector<QPoint> path;   // first point = start
    QVector<QPoint> walls;
    QPoint star{-1, -1};
    QVector<int> headings;  // per path point: 0 east, 1 south, 2 west, 3 north
};
QImage grid(const GridWorld &world, int step, QSize size = QSize(600, 400));
QVector<GifWriter::Frame> gridWalk(const GridWorld &world, QSize size = QSize(480, 320));
// A light that blinks between the given colours (for the sensor lesson).
QVector<GifWriter::Frame> blinkingLamp(const QVector<QColor> &colours, QSize size = QSize(360, 300));

// Slides (1280 x 720).
QImage titleSlide(const Theme &theme, const QString &title, const QString &subtitle);
QImage sectionSlide(const Theme &theme, const QString &title, bool big);
QImage htmlSlide(const Theme &theme, const QString &heading, const QString &html);
QImage codeSlide(const Theme &theme, const QString &heading, const QString &code);
QImage pictureSlide(const Theme &theme, const QString &heading, const QImage &picture,
                    const QString &caption);
// Slide with an animation partner: the slide window plays the animation over
// the right half, so the text keeps to the left.
QImage animationSlide(const Theme &theme, const QString &heading, const QString &caption);
QImage quizSlide(const Theme &theme, const QString &question, const QStringList &options);

// Tutorial pages for the home screen (1920 x 1080); page 1 to 3.
QImage tutorialPage(int page);

} // namespace SampleArt
