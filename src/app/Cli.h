#pragma once

#include "app/CliCommands.h"

#include <iosfwd>
#include <string>
#include <vector>

/// Runs one command of the command line without opening a window. Args are the program's
/// arguments without the program name, the command first. Results go to Out, errors to
/// Err (one line each); returns the exit status: 0 success, 1 a value, file or display
/// failed, 2 unknown command or bad option.
/// OutKind says whether Out is a terminal, where comments read from files are escaped.
int RunCommandLine(const std::vector<std::string> &Args, std::ostream &Out, std::ostream &Err,
                   TCliOutput OutKind = TCliOutput::Plain);

/// True when the arguments start the picker rather than a command: none, or only the
/// switch that selects the settings file beside the program.
bool StartsProgram(const std::vector<std::string> &Args);
