#pragma once
// Lets a window reach the screen before the work that does not have to be in its first picture.

#include <functional>

class QWidget;

namespace zorvan {

// Runs `then` once, from the event loop, right after `window`'s first frame has been painted and
// flushed to the screen (or after a second, on a platform that never exposes it). Nothing runs if
// the window is deleted first.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

} // namespace zorvan
