/*
 * Keeps at most one translator installed, tracked by a single pointer that install() changes and
 * isChinese() reads.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace
{

const char kCatalogue[] = ":/i18n/verodesk_zh.qm";

// The QPointer turns null by itself once the application, the translator's parent, deletes it.
QPointer<QTranslator> &installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool Translation::install(const QString &language)
{
    Q_INIT_RESOURCE(verodesk_translations);
    QPointer<QTranslator> &current = installed();
    if (language != QLatin1String("zh")) {
        if (current) {
            QCoreApplication::removeTranslator(current);
            current->deleteLater();
            // deleteLater() leaves the object alive for now, so without this reset isChinese()
            // would still answer true.
            current = nullptr;
        }
        return true;
    }
    if (current)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QString::fromLatin1(kCatalogue))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    current = translator;
    return true;
}

bool Translation::isChinese()
{
    return !installed().isNull();
}
