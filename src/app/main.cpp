// The program entry: the picker's window, or one command of the command line.
#include "app/Cli.h"
#include "app/GUIProgram.h"

#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char **argv)
{
    const std::vector<std::string> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (StartsProgram(Args)) {
        return RunProgram(argc, argv);
    }
    const int Status = RunCommandLine(Args, std::cout, std::cerr,
                                      ::isatty(STDOUT_FILENO) ? TCliOutput::Terminal : TCliOutput::Plain);
    // A result that never reached its reader (a full disk, a closed pipe) is a failure,
    // not a success.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "hueloft: cannot write the output\n";
        return Status == 0 ? 1 : Status;
    }
    return Status;
}
