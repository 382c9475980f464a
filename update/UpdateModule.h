#pragma once

class QWidget;

// The entry point of the update module (see update/CMakeLists.txt): makes
// the update window as a child of parent. Returns nullptr when the window's
// first step already failed and it closed itself; it must not be shown then.
extern "C" QWidget *verodesk_open_update_window(QWidget *parent);
