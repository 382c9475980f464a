/*
 * Turns the subject data and drawn artwork into a folder tree on disk. Control runs from write()
 * down through subject, part and class; for a class, the lesson items yield a text document for
 * one tree and a numbered run of slides for the other. The output goes through one Writer, which
 * holds the key and the first error. Once a step fails, later steps write nothing, so the callers
 * run straight on and the result is read once at the end.
 */
#include "SampleCourse.h"

#include "GifWriter.h"
#include "SampleArt.h"
#include "SampleContent.h"

#include "course/CourseStore.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>

namespace SampleCourse {

namespace {

// Errors are sticky: the first failure stores its message and clears m_ok, and from then on the
// methods return false without touching the disk. Callers may therefore ignore the return values
// and ask ok() at the end.
class Writer
{
public:
    // The error pointer is kept, so its string must outlive the Writer. Null is allowed and merely
    // drops the message.
    Writer(char key, QString *error) : m_key(key), m_error(error) {}

    bool ok() const { return m_ok; }

    bool dir(const QString &path)
    {
        if (m_ok && !QDir().mkpath(path))
            fail(path + QStringLiteral(": cannot create the folder"));
        return m_ok;
    }

    // Creates the parent folder first, so callers can name a path in a tree that does not exist
    // yet.
    bool bytes(const QString &path, const QByteArray &content)
    {
        if (!m_ok || !dir(QFileInfo(path).absolutePath()))
            return false;
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
        // leaves an earlier file at this path as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
            || !file.commit())
            fail(path + QStringLiteral(": ") + file.errorString());
        return m_ok;
    }

    bool enciphered(const QString &path, const QByteArray &plain)
    {
        QByteArray out;
        CourseStore::xorBytes(plain, out, m_key);
        return bytes(path, out);
    }

    bool text(const QString &path, const QString &content) { return bytes(path, content.toUtf8()); }

    static QByteArray encode(const QImage &image, const char *format)
    {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // Pictures are 8 bits per channel; photos of slides go as JPEG.
        const QImage plain = image.hasAlphaChannel()
                                 ? image.convertToFormat(QImage::Format_ARGB32)
                                 : image.convertToFormat(QImage::Format_RGB32);
        // Quality 90 applies when the format is exactly JPG, in capitals; -1 leaves other formats
        // at the encoder's default.
        plain.save(&buffer, format, qstrcmp(format, "JPG") == 0 ? 90 : -1);
        return data;
    }

    bool image(const QString &path, const QImage &picture, const char *format = "PNG")
    {
        const QByteArray data = encode(picture, format);
        if (data.isEmpty())
            fail(path + QStringLiteral(": cannot encode the picture"));
        // After a failed encoding this writes nothing, because fail() has cleared m_ok.
        return bytes(path, data);
    }

    bool gif(const QString &path, const QVector<GifWriter::Frame> &frames)
    {
        const QByteArray data = GifWriter::encode(frames);
        if (data.isEmpty())
            fail(path + QStringLiteral(": cannot encode the animation"));
        return bytes(path, data);
    }

    void fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = message;
        m_ok = false;
    }

private:
    char m_key;
    QString *m_error;
    bool m_ok = true;
};

// Names serve as folder names with underscores; on pictures the underscores become spaces, so a_b
// is shown as a b.
QString display(const QString &entry)
{
    QString s = entry;
    return s.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// HTML treats a bare line feed as a space, so it is turned into a break element to keep the lines
// apart on the slide.
QString slideHtml(QString html)
{
    html.replace(QStringLiteral("***"), QStringLiteral(" "));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// The slides of a class, drawn from its lesson items.
struct Slide {
    QImage image;
    // Empty for a still slide; otherwise written as a GIF beside the image, under the same number.
    QVector<GifWriter::Frame> partner;
};

// Yields a title slide, one slide per item other than a video, and a closing slide: five items
// with one video among them give 1 + 4 + 1 = 6. The order matters, because writeSubject() numbers
// the files by position.
QVector<Slide> slidesFor(const SampleContent::Subject &subject, const SampleContent::Part &part,
                         const SampleContent::Class &c)
{
    using Kind = SampleLesson::Kind;
    const SampleArt::Theme &t = subject.theme;
    QVector<Slide> slides;
    slides.append({SampleArt::titleSlide(t, display(c.name),
                                         subject.title + QStringLiteral(" · ") + display(part.name)),
                   {}});
    // Text, code, picture and animation slides carry the latest heading; before the first heading
    // item that is the class name.
    QString heading = display(c.name);
    const SampleLesson &lesson = c.lesson;
    for (const SampleLesson::Item &item : lesson.items()) {
        switch (item.kind) {
        case Kind::Heading1:
        case Kind::Heading2:
            heading = item.body;
            slides.append({SampleArt::sectionSlide(t, item.body, item.kind == Kind::Heading1), {}});
            break;
        case Kind::Text:
            slides.append({SampleArt::htmlSlide(t, heading, slideHtml(item.body)), {}});
            break;
        case Kind::Code:
            slides.append({SampleArt::codeSlide(t, heading, item.body), {}});
            break;
        case Kind::Picture:
            // The item body is the file name under which the lesson stored the image; an unknown
            // name yields a null image.
            slides.append({SampleArt::pictureSlide(t, heading, lesson.pictures().value(item.body),
                                                   item.caption),
                           {}});
            break;
        case Kind::Gif:
            slides.append({SampleArt::animationSlide(t, heading, item.caption),
                           lesson.gifs().value(item.body)});
            break;
        // A video adds no slide and so uses up no number.
        case Kind::Video:
            break;
        case Kind::Quiz:
            slides.append({SampleArt::quizSlide(t, slideHtml(item.body), item.options), {}});
            break;
        }
    }
    slides.append({SampleArt::sectionSlide(t, QStringLiteral("Well done! You finished ")
                                                  + display(c.name) + QLatin1Char('.'),
                                           false),
                   {}});
    return slides;
}

void writeClassIcon(Writer &w, const QString &classDir, const SampleContent::Subject &subject,
                    const SampleContent::Class &c, bool slideMode)
{
    const QImage intro = SampleArt::introPicture(
        subject.theme, display(c.name),
        c.blurb + (slideMode ? QStringLiteral("  (slides)") : QStringLiteral("  (chat)")),
        subject.symbol);
    w.enciphered(classDir + QStringLiteral("/icon/") + c.name + QStringLiteral(".png.et"),
                 Writer::encode(intro, "PNG"));
}

// languageDir must end in a slash, since the subject name is appended to it directly.
void writeSubject(Writer &w, const QString &languageDir, const SampleContent::Subject &subject)
{
    const QString subjectDir = languageDir + subject.name;
    QStringList partNames;
    for (const SampleContent::Part &part : subject.parts)
        partNames.append(part.name);
    w.text(subjectDir + QStringLiteral("/catalog.txt"), partNames.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    int number = 0;
    for (const SampleContent::Part &part : subject.parts) {
        ++number;
        const QString partDir = subjectDir + QLatin1Char('/') + part.name;
        const QString textDir = partDir + QLatin1Char('/') + CourseStore::textModeDir();
        const QString slideDir = partDir + QLatin1Char('/') + CourseStore::slideModeDir();
        w.image(partDir + QStringLiteral("/icon/icon.png"),
                SampleArt::partIcon(subject.theme, number, part.symbol, false));
        w.image(partDir + QStringLiteral("/icon/icon_hover.png"),
                SampleArt::partIcon(subject.theme, number, part.symbol, true));

        // Names are gathered while the files are written, so each catalogue lists just the classes
        // that went into its tree.
        QStringList textClasses;
        QStringList slideClasses;
        for (const SampleContent::Class &c : part.classes) {
            if (c.inText && part.hasTextTree) {
                textClasses.append(c.name);
                const QString dir = CourseStore::classFolder(textDir, c.name);
                w.enciphered(dir + QLatin1Char('/') + c.name + QStringLiteral(".txt.et"),
                             c.lesson.document().toUtf8());
                writeClassIcon(w, dir, subject, c, false);
                const auto &pictures = c.lesson.pictures();
                for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
                    w.image(dir + QStringLiteral("/picture/") + it.key(), it.value());
                // These share the picture folder with the stills above and are written after them,
                // so a name used in both maps would end up as the GIF.
                const auto &quizGifs = c.lesson.pictureGifs();
                for (auto it = quizGifs.cbegin(); it != quizGifs.cend(); ++it)
                    w.gif(dir + QStringLiteral("/picture/") + it.key(), it.value());
                const auto &gifs = c.lesson.gifs();
                for (auto it = gifs.cbegin(); it != gifs.cend(); ++it)
                    w.gif(dir + QStringLiteral("/gif/") + it.key(), it.value());
            }
            if (c.inSlides) {
                slideClasses.append(c.name);
                const QString dir = CourseStore::classFolder(slideDir, c.name);
                writeClassIcon(w, dir, subject, c, true);
                const QVector<Slide> slides = slidesFor(subject, part, c);
                // Cuts the image format out of the suffix: .JPG.et has 7 characters, so mid(1, 3)
                // gives JPG. The suffix has to be a dot, a format name and .et.
                const QByteArray format = c.slideSuffix.mid(1, c.slideSuffix.size() - 4).toLatin1();
                for (int i = 0; i < slides.size(); ++i) {
                    // Files count from 1 while the list counts from 0, so the title slide is
                    // number 1 and the slide after it number 2.
                    const QString stem = dir + QStringLiteral("/幻灯片") + QString::number(i + 1);
                    w.enciphered(stem + c.slideSuffix,
                                 Writer::encode(slides.at(i).image, format.constData()));
                    if (!slides.at(i).partner.isEmpty())
                        w.gif(stem + QStringLiteral(".gif"), slides.at(i).partner);
                }
            }
        }
        if (part.hasTextTree)
            w.text(textDir + QStringLiteral("/catalog.txt"),
                   textClasses.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        // Written even when no class has slides; the file then holds a single line break. Names
        // here are parted by LF, in the text catalogue by CR LF.
        w.text(slideDir + QStringLiteral("/catalog.txt"),
               slideClasses.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
}

} // namespace

// On failure returns false with the first message in error; files written before that point stay
// on disk.
bool write(const QString &dataRoot, char key, QString *error)
{
    Writer w(key, error);
    const QString root = QDir(dataRoot).absolutePath() + QLatin1Char('/');
    // These folders receive no files here, so they are created explicitly; the others come into
    // being through bytes().
    w.dir(root + QStringLiteral("sqlite"));
    w.dir(root + QStringLiteral("update"));
    w.dir(root + QStringLiteral("course/.temp"));
    const QString languageDir = root + QStringLiteral("course/en/");
    writeSubject(w, languageDir, SampleContent::python());
    writeSubject(w, languageDir, SampleContent::quorvale());
    for (int page = 1; page <= 3; ++page)
        w.image(root + QStringLiteral("novice_tutorial/") + QString::number(page)
                    + QStringLiteral(".png"),
                SampleArt::tutorialPage(page));
    return w.ok();
}

} // namespace SampleCourse
