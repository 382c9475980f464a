#include "update/UpdateWindowLoader.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QString>

#include <cerrno>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace UpdateWindowLoader {

namespace {

const char kModule[] = ":/modules/verodesk-update.so";
const char kEntryPoint[] = "verodesk_open_update_window";

Factory &builtIn()
{
    static Factory factory = nullptr;
    return factory;
}

// The module's bytes go to an anonymous in-memory file that the dynamic
// loader opens by its /proc name: the program stays one file, which is what
// the self-update replaces, and the module always matches the program.
Factory loadModule()
{
    QFile resource(QString::fromLatin1(kModule));
    if (!resource.open(QIODevice::ReadOnly)) {
        qWarning() << "update window: the program carries no update module";
        return nullptr;
    }
    const QByteArray image = resource.readAll();
    const int fd = ::memfd_create("verodesk-update", MFD_CLOEXEC);
    if (fd < 0) {
        qWarning() << "update window: no in-memory file for the module:" << qt_error_string(errno);
        return nullptr;
    }
    void *handle = nullptr;
    QFile memory;
    if (memory.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)
        && memory.write(image) == image.size() && memory.flush()) {
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
        // Every symbol now: a module that does not fit the program fails
        // here, with the reason, instead of in the middle of an update.
        handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            qWarning() << "update window: module not loaded:" << ::dlerror();
    } else {
        qWarning() << "update window: module not written:" << memory.errorString();
    }
    // The loader has mapped the file; the descriptor is no longer needed.
    memory.close();
    ::close(fd);
    if (!handle)
        return nullptr;
    // Never unloaded: the window's classes and strings stay registered with
    // Qt for the rest of the run.
    auto factory = reinterpret_cast<Factory>(::dlsym(handle, kEntryPoint));
    if (!factory)
        qWarning() << "update window: module has no" << kEntryPoint;
    return factory;
}

} // namespace

QWidget *open(QWidget *parent)
{
    if (builtIn())
        return builtIn()(parent);
    // Loaded once; a module that failed to load is not tried again.
    static const Factory loaded = loadModule();
    return loaded ? loaded(parent) : nullptr;
}

void useBuiltIn(Factory factory) { builtIn() = factory; }

} // namespace UpdateWindowLoader
