#pragma once

#include <chrono>

namespace OS {

/// Hands what the program copied to the desktop's clipboard manager before the program
/// ends, then gives up the clipboard as a program's end does; nothing happens when no
/// manager runs or the program does not own the clipboard. The manager's answer
/// is awaited for at most Limit, with the event loop running so that the manager can fetch
/// the data. Call it once, after the main loop has ended and while the application object
/// still exists: Qt makes the same request when the application object goes, but waits five
/// seconds for a manager that never answers it (xfce4-clipman keeps the clipboard its own
/// way and leaves the request unanswered), and after this call it has nothing left to hand
/// over.
void HandClipboardToManager(std::chrono::milliseconds Limit);

} // namespace OS
