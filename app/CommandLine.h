#pragma once
// What the command line asks of a run: the program itself, its help, its version, or an error.

#include <string>
#include <vector>

class TCommandLine {
public:
    enum TAction { caRun, caHelp, caVersion, caError };

    // Reads the arguments that follow the program's name.
    static TCommandLine Parse(const std::vector<std::string>& args);
    // The usage text: a "Usage:" line and the options, each on a line of its own.
    static std::string Usage();
    // The program's name and version on one line.
    static std::string VersionText();

    // What the run does.
    TAction Action = caRun;
    // Take over from the instance already running on the display.
    bool Replace = false;
    // For caError: the message naming the argument that is not understood.
    std::string Error;
};
