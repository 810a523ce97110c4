// The command line: what each argument list asks of the run.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// errorHas is a fragment that must occur somewhere in the error text. It is read just in the
// caError rows; the other rows demand an empty error instead.
struct ParseCase {
    std::vector<std::string> args;
    TCommandLine::TAction action;
    bool replace;
    const char* errorHas;  // for caError
};

TEST(CommandLineParse, EachArgumentListMeansOneThing)
{
    // The mixed rows fix how arguments combine: --help before --bogus gives help without an error,
    // and a --replace ahead of --help or of a stray argument still leaves Replace true.
    const ParseCase cases[] = {
        {{}, TCommandLine::caRun, false, ""},
        {{"--replace"}, TCommandLine::caRun, true, ""},
        {{"--help"}, TCommandLine::caHelp, false, ""},
        {{"-h"}, TCommandLine::caHelp, false, ""},
        {{"--version"}, TCommandLine::caVersion, false, ""},
        {{"--replace", "--help"}, TCommandLine::caHelp, true, ""},
        {{"--help", "--bogus"}, TCommandLine::caHelp, false, ""},
        {{"--bogus"}, TCommandLine::caError, false, "unknown option '--bogus'"},
        {{"--replace", "file.txt"}, TCommandLine::caError, true, "unexpected argument 'file.txt'"},
        {{""}, TCommandLine::caError, false, "unexpected argument ''"},
        {{"--Help"}, TCommandLine::caError, false, "'--Help'"},
        {{"-display", ":1"}, TCommandLine::caError, false, "'-display'"},
    };
    for (const ParseCase& c : cases) {
        std::string shown;
        // The brackets keep an empty argument visible in a failure message: {""} prints as [], an
        // empty list as nothing.
        for (const auto& a : c.args)
            shown += "[" + a + "]";
        const TCommandLine line = TCommandLine::Parse(c.args);
        EXPECT_EQ(line.Action, c.action) << shown;
        EXPECT_EQ(line.Replace, c.replace) << shown;
        if (c.action == TCommandLine::caError)
            EXPECT_NE(line.Error.find(c.errorHas), std::string::npos) << shown << " -> " << line.Error;
        else
            EXPECT_TRUE(line.Error.empty()) << shown;
    }
}

TEST(CommandLineParse, UsageNamesEveryOptionAndTheVersionIsOneLine)
{
    const std::string usage = TCommandLine::Usage();
    // With position 0, rfind can match at the start alone, so this is a prefix test.
    EXPECT_EQ(usage.rfind("Usage: vexilon", 0), 0u);
    for (const char* option : {"--replace", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    const std::string version = TCommandLine::VersionText();
    EXPECT_EQ(version.rfind("Vexilon ", 0), 0u);
    // find gives the first line break, so equality with the last index means one break, at the
    // end.
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

}  // namespace
