#pragma once

#include "GifWriter.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// One lesson of the sample course, kept as items so that the same content
// gives the bubble-mode document and the slides.
class SampleLesson
{
public:
    enum class Kind { Heading1, Heading2, Text, Code, Picture, Gif, Video, Quiz };
    struct Item {
        Kind kind = Kind::Text;
        QString body;      // text HTML, code, heading, file name, quiz question
        QString caption;   // picture and gif items: shown on the slide
        QStringList options;
        QChar answer;
        QString analysis;
        int quizId = 0;
    };

    SampleLesson &h1(const QString &title);
    SampleLesson &h2(const QString &title);
    SampleLesson &text(const QString &html);
    SampleLesson &code(const QString &program);
    SampleLesson &picture(const QString &name, const QImage &image, const QString &caption);
    SampleLesson &gif(const QString &name, const QVector<GifWriter::Frame> &frames,
                      const QString &caption);
    SampleLesson &video(const QString &name);
    // question may hold HTML; animation (if given) is shown in the question
    // through a GIF anchor and stored with the pictures.
    SampleLesson &quiz(const QString &question, const QStringList &options, QChar answer,
                       const QString &analysis, const QString &animation = QString(),
                       const QVector<GifWriter::Frame> &frames = {});

    // The lesson document: CR LF line ends, items closed by CR LF "*>".
    QString document() const;

    const QVector<Item> &items() const { return m_items; }
    const QMap<QString, QImage> &pictures() const { return m_pictures; }
    const QMap<QString, QVector<GifWriter::Frame>> &gifs() const { return m_gifs; }
    const QMap<QString, QVector<GifWriter::Frame>> &pictureGifs() const { return m_pictureGifs; }

private:
    QVector<Item> m_items;
    QMap<QString, QImage> m_pictures;                          // picture/
    QMap<QString, QVector<GifWriter::Frame>> m_gifs;           // gif/
    QMap<QString, QVector<GifWriter::Frame>> m_pictureGifs;    // picture/ (quiz animations)
    int m_nextQuizId = 1;
};
