#pragma once

#include "app/API_MyAPIs.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

namespace Ui {
class APPButton;
}

// One launcher entry: an icon with the program's name under it. A left press
// starts the program (or opens the link) and emits signal_appEnter.
// The entry string is "id_name_icon".
class APPButton : public QWidget
{
    Q_OBJECT
public:
    // loadIconNow false leaves the icon to a later loadIcon() call, so buttons
    // of tabs nobody looks at yet cost nothing at start-up.
    explicit APPButton(const QString &entry, QWidget *parent = nullptr, bool loadIconNow = true);
    ~APPButton() override;

    QString id() const { return m_id; }
    QString name() const;
    QString iconName() const { return m_iconName; }

    void loadIcon();
    bool isIconLoaded() const { return m_iconLoaded; }

    // Started programs run here; an empty or missing folder leaves them in
    // this process's current directory.
    QString workingDirectory() const { return m_workingDirectory; }
    void setWorkingDirectory(const QString &dir) { m_workingDirectory = dir; }

    // Folder of the theme's scalable program icons, looked at before the
    // desktop's icon theme.
    static QString iconThemeDirectory();
    static void setIconThemeDirectory(const QString &dir);
    // The program's own drawing of a launched program's icon, used when
    // neither that folder nor the desktop's theme has the icon.
    static QString ownIconPath(const QString &id);

signals:
    void signal_appEnter();

public slots:
    void on_btn_app_clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Q_DISABLE_COPY(APPButton)

    void setNameColour(const QColor &colour);
    // The look under the pointer or with the keyboard focus.
    void setHighlighted(bool on);
    void start();
    QPixmap themeIcon() const;
    QPixmap drawIcon(const QString &path, bool inFolder) const;

    QScopedPointer<Ui::APPButton> ui;
    QString m_id;
    QString m_iconName;
    QString m_workingDirectory;
    API_MyAPI m_api;
    int m_iconSize = 0;
    bool m_iconLoaded = false;
};
