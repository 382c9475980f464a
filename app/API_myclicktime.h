#pragma once

#include <QObject>
#include <QTimer>

// Debounces the buttons that open or close windows: a press is accepted only
// if no guarded press happened in the preceding second.
class clickTime : public QObject
{
    Q_OBJECT
public:
    explicit clickTime(QObject *parent = nullptr);

    bool isClick();

public slots:
    void handleTimeout();

private:
    Q_DISABLE_COPY(clickTime)

    static constexpr int kGuardMs = 1000;
    bool m_busy = false;
    QTimer m_timer;
};
