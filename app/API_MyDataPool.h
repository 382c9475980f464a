#pragma once

#include "app/SharedState.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

// Process-wide state shared by all windows (static members, GUI thread only),
// plus per-instance captures of the screen geometry and the course path.
class API_MyDataPool : public QObject, public SharedState
{
    Q_OBJECT
public:
    enum subject_code { python = 0, quorvale = 1, expansion = 2 };
    Q_ENUM(subject_code)
    enum learning_mode_code { PPT = 0, Text = 1 };
    Q_ENUM(learning_mode_code)

    explicit API_MyDataPool(QObject *parent = nullptr);

    // Course root followed directly by the language code, no trailing "/".
    QString coursePath() const { return m_coursePath; }
    QRect screenRect() const { return m_screenRect; }
    QRect availableRect() const { return m_availableRect; }
    int screenWidth() const { return m_screenRect.right() - m_screenRect.left() + 1; }
    int screenHeight() const { return m_screenRect.bottom() - m_screenRect.top() + 1; }

    static QFont global_font_size_G;

private:
    Q_DISABLE_COPY(API_MyDataPool)

    QString m_coursePath;
    QRect m_screenRect;
    QRect m_availableRect;
};
