// Which read a failure line names. A run of the sweep fails one read; the lines it adds that name
// a failure must name that read, in the words the product's failure vocabulary gives it (one
// function per read in CpMgmt/CmdPro/ReadFailure.h, and the messages the commands print when a
// read of their own fails). A line that names another read tells the user to look at the wrong
// thing: "Failed to get VD data" when the drive answered and the OEM data did not.
//
// READ_NAMES says, for each firmware read, the texts that name it; GENERIC_FAILURE_LINES the few
// lines the sweep accepts for the reads and commands each names, each with why (a consequence the command reports after
// the line that named the read, or a setter's outcome, the only line its command prints).
//
// QUILL_SWEEP_NAMES_DUMP=/path appends every new failure line of the sweep's runs, with the read
// that failed, the verdict and the test, to /path.PID: what the table is made from.
#ifndef READSWEEPREADS_H
#define READSWEEPREADS_H

#include <string>
#include <utility>
#include <vector>

// A firmware read and the texts (regular expressions, searched in the line) that name it.
struct ReadNames {
    const char* opcode;                // as the transcript writes it: "0x01010000"; a SCSI pass-through: "0x12"
    const char* read;                  // what it reads, in a few words
    std::vector<const char*> texts;
};
extern const std::vector<ReadNames> READ_NAMES;

// A failure line the sweep accepts for the reads and commands it names, and why.
struct GenericFailureLine {
    const char* text;                  // a regular expression, searched in the line
    bool alone;                        // accepted as the run's only failure line
    const char* reason;
    const char* commands;              // the command lines: a regular expression searched in the joined line
    const char* reads;                 // the reads whose failure it follows: a regular expression of opcodes
};
extern const std::vector<GenericFailureLine> GENERIC_FAILURE_LINES;

// Whether `line` names the read `opcode` (READ_NAMES).
bool namesRead(const std::string& line, const std::string& opcode);
// The row of GENERIC_FAILURE_LINES that `line` is for the read `opcode` of the command line
// `commandLine`; null when none.
const GenericFailureLine* genericFailureLine(const std::string& line, const std::string& commandLine,
                                             const std::string& opcode);

// The lines of `run` that name a failure (namesFailure) and that `healthy` shows fewer times, in
// the order shown.
std::vector<std::string> newFailureLines(const std::string& healthy, const std::string& run);

// What is wrong with the failure lines a run of `commandLine` adds when the read `opcode`
// failed, and the line at fault: each of them must name that read or be a generic line of that
// read and command, and one of them name the read or be a generic line that may stand alone. Both
// empty when they hold, and when the run adds no failure line (judgeRun's other rules see to that).
std::pair<std::string, std::string> failedReadUnnamed(const std::string& healthy, const std::string& run,
                                                      const std::string& opcode, const std::string& commandLine);

#endif
