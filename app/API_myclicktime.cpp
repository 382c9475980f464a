#include "app/API_myclicktime.h"

clickTime::clickTime(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &clickTime::handleTimeout);
}

bool clickTime::isClick()
{
    // Every press, accepted or not, restarts the wait.
    m_timer.start(kGuardMs);
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

void clickTime::handleTimeout()
{
    m_busy = false;
    m_timer.stop();
}
