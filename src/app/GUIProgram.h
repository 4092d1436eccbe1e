#pragma once

/// Starts the picker's window and runs it until it closes; returns the exit status.
int RunProgram(int argc, char **argv);
