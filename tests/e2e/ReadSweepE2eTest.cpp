// Every command word, with each firmware read that the healthy run sends failing in turn on each
// controller from its 1st, 2nd, ... send on, and on that send alone, with status 0x03, status
// 0x0C, a failed ioctl and the statuses the code reads as answers (ReadSweep.h); and each change
// the healthy run sends failing once, to find the lines that report it. A failed read is never
// content: a run that ends as the healthy one shows what it shows (on the console and in the
// files it writes); any other only leaves lines out and adds lines that name a failure, and ends
// with the read's status (or an exit code the line gives that failure at that step, with its
// reason), never with 0 where the healthy run ends otherwise; no run sends a change that the
// healthy run does not send; a run that sends all the healthy run's changes shows all its lines,
// and one that does not make a change shows none of the lines that report it; a change whose
// write failed is not reported as made, and its run does not end with 0. An answer
// changes only the lines it names, on the commands it names. The words the sweep does not run
// send nothing.
//
// Each line is its own test, so that the shards spread the lines over the cores. The sweep
// runs in the GCC build only: under the sanitizers each of its runs costs many times more.
#include "ReadSweep.h"
#include "ReadSweepReads.h"

#include "E2eHarness.h"

#include "Parser/Scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <cstring>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_SWEEP_SKIPPED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUILL_INSTRUMENTED_BUILD)
#define QUILL_SWEEP_SKIPPED 1
#endif

namespace {

// Every command word of the grammar, each on a host where its healthy run does its main work:
// each display on a host with more than one of what it lists, the displays, walks and changes
// also over a list of adapters (-a0,1) and -aALL on two controllers (preset `two`). The hosts
// are quillsim presets or descriptions in tests/e2e/data.
const std::vector<SweepLine> LINES = {
#include "ReadSweepLines.inc"
};

// The command words the sweep does not run, each with why: none sends a firmware command.
const std::vector<UnsweptWord> NOT_SWEPT = {
#include "ReadSweepNotSwept.inc"
};

bool sameWord(const std::string& arg, const char* word)
{
    const std::string plain = arg.size() > 1 && arg[0] == '-' ? arg.substr(1) : arg;
    return strcasecmp(plain.c_str(), word) == 0;
}

// The sweep runs every command word of the grammar, or says why not; a word is not both.
TEST(ReadSweepLines, EveryCommandWordIsSweptOrSaysWhyNot)
{
    for (int i = 0; i < KEYWORD_TABLE_SIZE; ++i) {
        const KeywordEntry& row = KeywordTable[i];
        if (row.key != KEYWORD_KEY_COMMAND)
            continue;
        const bool swept = std::any_of(LINES.begin(), LINES.end(), [&](const SweepLine& line) {
            return std::any_of(line.args.begin(), line.args.end(),
                               [&](const std::string& arg) { return sameWord(arg, row.word); });
        });
        const auto unswept = std::find_if(NOT_SWEPT.begin(), NOT_SWEPT.end(),
                                          [&](const UnsweptWord& w) { return strcasecmp(w.word, row.word) == 0; });
        EXPECT_TRUE(swept || unswept != NOT_SWEPT.end()) << row.word << " is neither swept nor said why not";
        EXPECT_FALSE(swept && unswept != NOT_SWEPT.end()) << row.word << " is swept and said not to be";
        if (unswept != NOT_SWEPT.end()) {
            EXPECT_GT(std::strlen(unswept->reason), 20u) << row.word;
        }
    }
}

// Every answer says what it stands for, the command lines it holds for and which lines it may
// change; every generic failure line the commands and reads it is accepted for; every exit code
// of a line's own names a line of the sweep and says why.
TEST(ReadSweepLines, EveryAnswerAndOwnExitSaysWhy)
{
    for (const SweepAnswer& a : SWEEP_ANSWERS) {
        EXPECT_GT(std::strlen(a.meaning), 20u) << a.opcode << " " << a.status;
        EXPECT_GT(std::strlen(a.args), 0u) << a.opcode << " " << a.status << ": the lines it holds for";
        EXPECT_NO_THROW(std::regex(a.args)) << a.opcode << " " << a.status;
        EXPECT_GT(std::strlen(a.touches), 0u) << a.opcode << " " << a.status << ": the lines it may change";
        EXPECT_NO_THROW(std::regex(a.touches)) << a.opcode << " " << a.status;
    }
    for (const GenericFailureLine& g : GENERIC_FAILURE_LINES) {
        EXPECT_GT(std::strlen(g.reason), 20u) << g.text;
        EXPECT_GT(std::strlen(g.commands), 0u) << g.text << ": the commands it is accepted for";
        EXPECT_GT(std::strlen(g.reads), 0u) << g.text << ": the reads it is accepted for";
        EXPECT_NO_THROW(std::regex(g.commands)) << g.text;
        EXPECT_NO_THROW(std::regex(g.reads)) << g.text;
    }
    for (const SweepOwnExit& own : SWEEP_OWN_EXITS) {
        EXPECT_GT(std::strlen(own.reason), 20u) << own.line;
        EXPECT_NE(own.exitCode, 0) << own.line;
        EXPECT_TRUE(std::any_of(LINES.begin(), LINES.end(),
                                [&](const SweepLine& l) { return std::strcmp(l.name, own.line) == 0; }))
            << own.line << " is no line of the sweep";
    }
}

std::vector<std::string> wordsOf(const char* line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A line of each word the sweep does not run sends nothing to the firmware, and ends as the
// table says: refused by the grammar, or taken and refused for want of a parser.
TEST(ReadSweepLines, TheWordsNotSweptSendNothing)
{
    const std::string host = makeSimHost("one");
    for (const UnsweptWord& w : NOT_SWEPT) {
        SCOPED_TRACE(w.line);
        std::vector<std::string> args = wordsOf(w.line);
        ASSERT_FALSE(args.empty());
        EXPECT_TRUE(sameWord(args[0], w.word)) << "the line does not start with " << w.word;
        std::remove((host + "/transcript.log").c_str());
        RunSpec spec;
        spec.args = args;
        spec.env = {{"QUILLCLI_SIM_HOST", host}};
        const RunResult r = runProgram(spec);
        removeTree(r.workDir);
        EXPECT_EQ(r.exitCode, w.exitCode) << r.out;
        EXPECT_EQ(r.out.find("Invalid input") == std::string::npos, w.fitsGrammar) << r.out;
        const std::string transcript = readFile(host + "/transcript.log");
        EXPECT_EQ(transcript.find(" command "), std::string::npos) << "a firmware command was sent:\n" << transcript;
    }
    removeTree(host.substr(0, host.rfind('/')));
}

class ReadSweepE2e : public ::testing::TestWithParam<SweepLine> {};

TEST_P(ReadSweepE2e, EveryReadFailsInTurn)
{
#ifdef QUILL_SWEEP_SKIPPED
    GTEST_SKIP() << "the read sweep runs in the GCC build only: under the sanitizers its thousands of runs "
                    "would take many times their budget";
#else
    sweep(GetParam());
#endif
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadSweepE2e, ::testing::ValuesIn(LINES),
                         [](const ::testing::TestParamInfo<SweepLine>& info) { return std::string(info.param.name); });

} // namespace
