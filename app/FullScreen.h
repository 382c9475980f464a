#pragma once

class QWidget;

namespace FullScreen
{

// Shows a top-level window full screen. The window is first given the
// screen's geometry: without a window manager the full-screen request alone
// leaves it at its old size.
void show(QWidget *window);

} // namespace FullScreen
