#pragma once

class QWidget;

// Opens the software update window. The window and its network code are a
// module carried inside the program as a resource; it is loaded the first
// time the window opens, so the program's start does not load QtNetwork.
namespace UpdateWindowLoader
{

using Factory = QWidget *(*)(QWidget *parent);

// The update window as a child of parent, not yet shown; nullptr when its
// first step already failed (it has closed itself), or when the module could
// not be loaded (the reason is logged).
QWidget *open(QWidget *parent);

// Programs that build the window into themselves (the tests) use their own
// factory instead of the module.
void useBuiltIn(Factory factory);

} // namespace UpdateWindowLoader
