#include "app/API_MyDataPool.h"

#include "app/Settings.h"

#include <QGuiApplication>
#include <QScreen>

// The picture collections live in this static library; registering them here
// keeps them linked into every program that uses the shared state.
static void registerPictureCollections()
{
    Q_INIT_RESOURCE(HomePageUI);
    Q_INIT_RESOURCE(source);
    Q_INIT_RESOURCE(ui);
}

namespace {
struct PictureCollections {
    PictureCollections() { registerPictureCollections(); }
};
const PictureCollections kPictureCollections;
} // namespace

QString API_MyDataPool::user_name_G;
QString API_MyDataPool::current_subject_name_G;
QString API_MyDataPool::current_part_name_G;
QString API_MyDataPool::language_G;
QString API_MyDataPool::g_fontName;
QString API_MyDataPool::catalog_font;
QFont API_MyDataPool::global_font_size_G;
int API_MyDataPool::g_appName_font_size = 0;
QString API_MyDataPool::software_version;
QString API_MyDataPool::current_page;

API_MyDataPool::API_MyDataPool(QObject *parent)
    : QObject(parent), m_coursePath(Settings::courseRoot() + language_G)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m_screenRect = screen->geometry();
        m_availableRect = screen->availableGeometry();
    }
}
