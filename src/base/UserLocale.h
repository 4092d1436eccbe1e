#pragma once

#include <string>

/// The user's decimal separator from the system locale, for texts such as "RGB [0,1]".
/// Read here only, so the window and the command line always agree.
std::string UserDecimalSeparator();
