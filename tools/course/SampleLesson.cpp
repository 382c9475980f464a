/*
 * Collects the items of a lesson through chained calls and writes them out as one tagged text
 * document. Each builder call appends an item in call order and returns the lesson itself. Images
 * and frames are kept apart in maps, keyed by file name, and the item refers to them by that name.
 * document() walks the items and changes nothing, so it can be called repeatedly.
 */
#include "SampleLesson.h"

namespace {

// Folds CR LF to LF first; otherwise an existing CR LF would turn into CR CR LF. Text with mixed
// line ends thus comes out uniform.
QString crlf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Starts with its own line break, so the text before it needs none.
const QString kEnd = QStringLiteral("\r\n*>\r\n");

} // namespace

SampleLesson &SampleLesson::h1(const QString &title)
{
    // The braces fill Item by position: kind, body, caption, options, answer, analysis, quizId.
    // Reordering the struct means changing the builders too.
    m_items.append({Kind::Heading1, title, {}, {}, {}, {}, 0});
    return *this;
}

SampleLesson &SampleLesson::h2(const QString &title)
{
    m_items.append({Kind::Heading2, title, {}, {}, {}, {}, 0});
    return *this;
}

SampleLesson &SampleLesson::text(const QString &html)
{
    m_items.append({Kind::Text, html, {}, {}, {}, {}, 0});
    return *this;
}

SampleLesson &SampleLesson::code(const QString &program)
{
    m_items.append({Kind::Code, program, {}, {}, {}, {}, 0});
    return *this;
}

SampleLesson &SampleLesson::picture(const QString &name, const QImage &image,
                                    const QString &caption)
{
    m_items.append({Kind::Picture, name, caption, {}, {}, {}, 0});
    // A name used twice keeps the later image, and both items then refer to it.
    m_pictures.insert(name, image);
    return *this;
}

SampleLesson &SampleLesson::gif(const QString &name, const QVector<GifWriter::Frame> &frames,
                                const QString &caption)
{
    m_items.append({Kind::Gif, name, caption, {}, {}, {}, 0});
    m_gifs.insert(name, frames);
    return *this;
}

SampleLesson &SampleLesson::video(const QString &name)
{
    m_items.append({Kind::Video, name, {}, {}, {}, {}, 0});
    return *this;
}

SampleLesson &SampleLesson::quiz(const QString &question, const QStringList &options,
                                 QChar answer, const QString &analysis,
                                 const QString &animation,
                                 const QVector<GifWriter::Frame> &frames)
{
    QString body = question;
    // Without an animation name the frames are ignored.
    if (!animation.isEmpty()) {
        body += QStringLiteral("<br><a href='") + animation + QStringLiteral("'><img src='")
                + animation + QStringLiteral("' width='320'></a>");
        m_pictureGifs.insert(animation, frames);
    }
    // Ids run 1, 2, 3 within a lesson, in the order of the quiz() calls.
    m_items.append({Kind::Quiz, body, {}, options, answer, analysis, m_nextQuizId++});
    return *this;
}

QString SampleLesson::document() const
{
    QString doc;
    for (const Item &item : m_items) {
        switch (item.kind) {
        case Kind::Heading1:
            doc += QStringLiteral("<*h1\r\n") + item.body + kEnd;
            break;
        case Kind::Heading2:
            doc += QStringLiteral("<*h2\r\n") + item.body + kEnd;
            break;
        case Kind::Text:
            doc += QStringLiteral("<*text\r\n") + crlf(item.body) + kEnd;
            break;
        case Kind::Code:
            doc += QStringLiteral("<*code\r\n") + crlf(item.body) + kEnd;
            break;
        case Kind::Picture:
            doc += QStringLiteral("<*picture\r\n") + item.body + kEnd;
            break;
        case Kind::Gif:
            doc += QStringLiteral("<*gif\r\n") + item.body + kEnd;
            break;
        case Kind::Video:
            doc += QStringLiteral("<*video\r\n") + item.body + kEnd;
            break;
        case Kind::Quiz: {
            // The second quiz of a lesson, with four options, gets id 2 and num 4.
            doc += QStringLiteral("<*qa_id@%1_num@%2\r\n").arg(item.quizId).arg(item.options.size());
            doc += QStringLiteral("<#descpt\r\n") + crlf(item.body) + QStringLiteral("\r\n");
            // Option 0 gets the letter A, option 1 gets B. They belong to the descpt section,
            // which is closed after the loop.
            for (int i = 0; i < item.options.size(); ++i)
                doc += QChar('A' + i) + QStringLiteral("．") + item.options.at(i)
                       + QStringLiteral("\r\n");
            doc += QStringLiteral("#>\r\n<#answer\r\n") + item.answer + QStringLiteral("\r\n#>\r\n");
            // No line break follows this closing mark, as kEnd begins with one.
            doc += QStringLiteral("<#analysis\r\n") + crlf(item.analysis) + QStringLiteral("\r\n#>");
            doc += kEnd;
            break;
        }
        }
    }
    return doc;
}
