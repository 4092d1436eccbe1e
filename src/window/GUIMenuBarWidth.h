#pragma once

class QMenuBar;

/// The width Bar needs to show every one of its titles in one row, none of them behind the
/// extension button, with its font and style as they are now.
int MenuBarWidthForAllTitles(const QMenuBar &Bar);
