// The sweep over every firmware read of a command line: the line runs once on a healthy host,
// and then once for every read it sent, every n from 1 to the number of times it sent that read,
// and every fault kind, with that read failing from its n-th send on. Each run must equal the
// healthy run, or end non-zero with a line naming a failure, or be a kept behaviour; and no run
// may send a change that the healthy run does not send.
//
// Set QUILL_SWEEP_REPORT=/path to go on past the first violation of a line and write every
// violation, with a summary by command line and opcode first, to that file when the program
// ends (in a sharded run each shard writes /path.shardN).
#ifndef READSWEEP_H
#define READSWEEP_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// One command line of the sweep, on a host made afresh for every run.
struct SweepLine {
    const char* name;                  // the test's name
    const char* host;                  // a quillsim preset, or a description in tests/e2e/data (.json)
    std::vector<std::string> args;     // the command line
};

// How GoogleTest names a line in its messages.
inline void PrintTo(const SweepLine& line, std::ostream* out)
{
    *out << line.host << ":";
    for (const std::string& arg : line.args)
        *out << " " << arg;
}

// How a read is made to fail.
struct SweepFault {
    const char* name;      // "status 0x03", "ioctl"
    const char* status;    // the firmware status; null: the ioctl fails
};

// The fault kinds every read is swept with: status 0x03 (invalid argument, the status most
// rows use), status 0x0C (the addressed device does not exist: the status a reader most easily
// takes for an answer, "no such drive"), and an ioctl that fails (the read gives no status).
extern const std::vector<SweepFault> SWEEP_FAULTS;

struct SweepRun;

// A behaviour the sweep keeps although the run neither equals the healthy one nor names a
// failure: on which lines (`args` a substring of the joined command line; "": any), for which read
// (null: any), the run's shape (`holds`, given the healthy run and this one), and why.
struct KeptBehaviour {
    const char* args;
    const char* opcode;
    bool (*holds)(const SweepRun& healthy, const SweepRun& run);
    const char* reason;
};

// One firmware command of a run, from the host's transcript.
struct SweepCommand {
    std::string host;
    std::string frame;      // 5 a controller command; 3, 4 a SCSI pass-through (named by its CDB's opcode)
    std::string opcode;
    std::string mbox;
    std::string outcome;    // "status=0x00", "ioctl=-1", "rejected=..."
    std::string sent;       // the data written to the firmware (hex; empty: none)
};

struct SweepRun {
    std::string out;        // standard output, then standard error
    int exitCode = -1;
    std::vector<SweepCommand> commands;
};

// A line of `out` that names a failure: it holds "Failed", "failed" or "FAILED" as a word, or
// "Unable to", "unable to", "could not", "can not", "Cannot ", "not possible", "ERROR:",
// "Error Occured", "Error reading", "Error clearing", "Error writing", with no " :" after the
// word (a display's field, "Failed Disks    : 0", "Security Key Failed    : No", is no such
// line); and `healthy` shows that line fewer times. "FW error description:", which the entry
// point adds after any firmware status, and "Exit Code: 0x.." name no failure of their own, nor
// does a line that says something is absent ("not found", "does not exist", "not present"):
// that is what a failed read must not turn into.
std::string failureLine(const std::string& out, const std::string& healthy);

// The line diff of two outputs: "- " a line only in `from`, "+ " one only in `to`.
std::vector<std::string> diffLines(const std::string& from, const std::string& to);

// At most `maxLines` lines of a line diff of two outputs ("-" only in `from`, "+" only in
// `to`), with the number of lines left out.
std::string shortDiff(const std::string& from, const std::string& to, size_t maxLines = 16);

// The opcodes of the reads among `commands` (every opcode not in STATE_CHANGES that a fault's
// opcode filter can reach: controller commands and SCSI pass-through), in the order first sent,
// each with how many times it was sent.
std::vector<std::pair<std::string, size_t>> sweptReads(const std::vector<SweepCommand>& commands);
// The commands among `commands` that no fault can reach by opcode (SATA pass-through).
std::vector<std::string> unreachedCommands(const std::vector<SweepCommand>& commands);

// The state changes of `faulted` that the healthy run does not send: `faulted`'s changes
// (STATE_CHANGES, with their mailbox and data) must be a subsequence of `healthy`'s. Empty when
// they are.
std::string unexpectedChanges(const std::vector<SweepCommand>& healthy, const std::vector<SweepCommand>& faulted);

// Runs the line on a fresh host, with `faultArgs` ("quillsim fault HOST ..." arguments) added
// when not empty; the host and the run's folder are removed after.
SweepRun runSwept(const SweepLine& line, const std::vector<std::string>& faultArgs);

// The process's violations, written to QUILL_SWEEP_REPORT's file when the program ends.
struct SweepViolation {
    std::string line;       // the joined command line
    std::string host;
    std::string opcode;
    size_t n = 0;
    std::string fault;
    std::string kind;       // what is wrong, in a few words
    std::string sample;     // one line of what is shown
    std::string text;       // the whole block
};
bool sweepReportWanted();
void recordSweepViolation(const SweepViolation& v);
// A line's number of runs and wall time, for the report's summary.
void recordSweepLine(const std::string& line, const std::string& host, size_t runs, double seconds,
                     const std::vector<std::string>& unreached);

// Sweeps the line (a GoogleTest failure per violation: the first, or with QUILL_SWEEP_REPORT
// every one), keeping the behaviours of `kept`.
void sweep(const SweepLine& line, const std::vector<KeptBehaviour>& kept);

#endif
