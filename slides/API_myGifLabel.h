#pragma once

#include "app/API_MyAPIs.h"

#include <QLabel>

class QMovie;

// One animation over the whole screen until a left click or Escape.
class API_GifLabel : public QLabel
{
    Q_OBJECT
public:
    explicit API_GifLabel(const QString &path, QWidget *parent = nullptr);
    ~API_GifLabel() override;

    QMovie *movie() const { return m_movie; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Q_DISABLE_COPY(API_GifLabel)

    void dismiss();

    QMovie *m_movie = nullptr;
    API_MyAPI m_api;
    bool m_dismissed = false;
};
