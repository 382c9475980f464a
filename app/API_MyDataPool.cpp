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

QFont API_MyDataPool::global_font_size_G;

API_MyDataPool::API_MyDataPool(QObject *parent)
    : QObject(parent), m_coursePath(Settings::courseRoot() + language_G)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        m_screenRect = screen->geometry();
        m_availableRect = screen->availableGeometry();
    }
}
