#pragma once

/// Closes every open modal dialog (message boxes, file, colour, input and language dialogs)
/// as Cancel would, so that each exec() returns and the code that opened it goes on. Used when
/// the program must end while such a dialog may be open; the windows behind them close later
/// from the main loop.
void RejectModalDialogs();
