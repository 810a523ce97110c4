// The command line of the program: a few options, nothing else.

#include "CommandLine.h"

TCommandLine TCommandLine::Parse(const std::vector<std::string>& args)
{
    TCommandLine result;
    for (const std::string& arg : args) {
        // Help and version return at once, so later arguments are not looked at: "--help --bogus"
        // gives help, while "--bogus --help" gives the error.
        if (arg == "--help" || arg == "-h") {
            result.Action = caHelp;
            return result;
        }
        if (arg == "--version") {
            result.Action = caVersion;
            return result;
        }
        if (arg == "--replace") {
            result.Replace = true;
            // Reading goes on, so "--replace --help" still ends as help, with Replace left true.
            continue;
        }
        result.Action = caError;
        // An empty argument counts as unexpected and shows as ''; a lone "-" is reported as an
        // unknown option.
        result.Error = (!arg.empty() && arg[0] == '-' ? "unknown option '" : "unexpected argument '") + arg + "'";
        return result;
    }
    return result;
}

std::string TCommandLine::Usage()
{
    return "Usage: vexilon [--replace]\n"
           "Virtual desktops for X11: a grid of desktops to switch between and to move windows across.\n"
           "\n"
           "Options:\n"
           "  --replace   take over from the Vexilon already running on this display\n"
           "  -h, --help  show this help and exit\n"
           "  --version   show the program's name and version and exit\n";
}

std::string TCommandLine::VersionText()
{
    return "Vexilon 3.01a\n";
}
