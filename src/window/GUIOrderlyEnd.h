#pragma once

#include <functional>

class QObject;

/// Closes every open modal dialog (message boxes, file, colour, input and language dialogs)
/// as Cancel would, so that each exec() returns and the code that opened it goes on. Used when
/// the program must end while such a dialog may be open; the windows behind them close later
/// from the main loop.
void RejectModalDialogs();

/// RejectModalDialogs now and again every few milliseconds for as long as Context lives, so
/// that a dialog that opens while the program ends (the caller of a rejected dialog may open
/// another, a start-up warning may follow) never waits for a user either.
void RejectModalDialogsFromNowOn(QObject *Context);

/// Runs Call from the main event loop once no nested loop (a dialog's exec()) runs any more,
/// so that what the nested loops' callers still use stays alive until they have returned.
/// Nothing runs when Context is freed first.
void CallFromTheMainLoop(QObject *Context, std::function<void()> Call);
