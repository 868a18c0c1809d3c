// The sweep over every firmware read of a command line: the line runs once on a healthy host,
// and then once for every read it sent, every n from 1 to the number of times it sent that read
// to that controller, and every fault kind, with that read failing on that controller from its
// n-th send on, and again with it failing on its n-th send alone (the read answers again on the
// next send; on the read's last send the two are one run, run once). Before the reads, the line
// runs once for every change the healthy run sends, with that change's write failing on its send
// alone: the healthy lines that run does not show are the change's report (ChangeReport). What a
// run shows is its console output and the text of every file it wrote or changed in its folder
// ("==== file NAME" and the file's lines). The rules every run must hold (judgeRun, one check
// each):
// - changes: it sends no change that the healthy run does not send (with the same mailbox and data);
// - reports: a run that does not make a change of the healthy run shows none of the lines that
//   report it;
// - words and changes: a run that sends every change the healthy run sends, in its order, has
//   done the work: it shows every line the healthy run shows and adds only lines that name a
//   failure (so a run that says a change failed has not sent it);
// - exit: a run that ends otherwise than the healthy run ends with the failed read's status
//   (0x03: 3, 0x0c: 12), or 255 after a failed ioctl, unless the line gives that read's failure
//   at that step a code of its own (SWEEP_OWN_EXITS, each with its reason); so it ends with 0
//   only where the healthy run does: a read whose failure the code passes over on purpose ends as
//   the healthy run, and a 0 where that ends otherwise (a count of none) is a failure reported
//   as success;
// - output: a run that ends as the healthy run does shows exactly what the healthy run shows; a
//   run that ends otherwise may leave lines of the healthy run out and add lines that name a
//   failure, and nothing else: no line with another value ("Key : value" with another value,
//   an empty value, "None", 0), and at least one line of its own names the failure, each naming
//   the read that failed or being a generic line of that read and command (ReadSweepReads.h).
//   The entry point's lines after a failure ("FW error description: ..." and "Exit Code: 0x..")
//   name nothing and are not looked at.
// - earlier file: on a line whose folder holds an earlier run's output file (SweepLine::files
//   "stale-NAME"), no run adds to the earlier file, and a run that sent the read the command
//   sends first after it opens that file (SweepLine::opensBefore) does not leave it as it was.
//   The healthy run starts it anew.
// A status that the code reads as an answer on the lines an entry names (SWEEP_ANSWERS) may
// change the lines the answer names, and the run ends as the healthy run (or with the entry's
// exit code): the controller said something else, and the run shows that. An entry for a
// display-only page (AnswerFaults::EVERY_FAULT) holds for every fault kind of its read too: any
// status and a failed ioctl are that page's absence. Every other line is
// judged as above; a run that holds every rule of a failed read passes too (the same status may
// be a failure at another step), except under a display-only page's entry: no failure of that
// read may cost more than its lines, so its run must hold the entry's rules.
// A run whose change's write failed must not show every line of the healthy run (or, when that
// shows none, end as it does), and must not end with 0: either is a failure reported as success,
// unless the run made the change after all (sent it again, or the same work another way) or the
// change is one whose failure is no failure (QUIET_CHANGES in ReadSweepJudge.cpp)
// (judgeChangeRun): a walk that ended with its last drive's status would hide a failure before it.
//
// The sweep of a line is ReadSweep.cpp; ReadSweepRunner.cpp runs a line on a fresh host and reads
// back what it did, ReadSweepJudge.cpp holds the rules, ReadSweepReport.cpp writes the report, and
// ReadSweepE2eTest.cpp makes a test of each line.
//
// Set QUILL_SWEEP_REPORT=/path to go on past the first violation of a line and write every
// violation, with a summary by command line and opcode first, to that file when the program
// ends (in a sharded run each shard writes /path.shardN).
#ifndef READSWEEP_H
#define READSWEEP_H

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One command line of the sweep, on a host made afresh for every run.
struct SweepLine {
    const char* name;                  // the test's name
    const char* host;                  // a quillsim preset, or a description in tests/e2e/data (.json)
    std::vector<std::string> args;     // the command line
    int healthyExit = 0;               // the healthy run's exit code: 0, or the count a count command answers
    const char* files = "";            // the files the run's folder holds (SweepFixture): "" none
    // With an earlier run's output file in the folder ("stale-NAME"): the read the command sends
    // first once it has opened that file, and which send of it (over every controller): a run
    // that sent it must not leave the earlier file as it was. "": the command sends no read after
    // its open (a failed run may leave the file as it was, but never add to it).
    const char* opensBefore = "";
    size_t opensBeforeSend = 1;
};

// How GoogleTest names a line in its messages.
inline void PrintTo(const SweepLine& line, std::ostream* out)
{
    *out << line.host << ":";
    for (const std::string& arg : line.args)
        *out << " " << arg;
}

// A command word of the grammar that the sweep does not run, and why: a line of it, as the
// grammar writes the word's command, sends nothing to the firmware and ends with `exitCode`.
struct UnsweptWord {
    const char* word;       // as the keyword table writes it, without its '-'
    const char* line;       // a command line of the word (arguments apart by blanks)
    bool fitsGrammar;       // the grammar takes the line (it is refused for want of a parser), or refuses it
    int exitCode;
    const char* reason;
};

// How a read is made to fail.
struct SweepFault {
    const char* name;      // "status 0x03", "ioctl"
    const char* status;    // the firmware status; null: the ioctl fails
};

// The fault kinds every read is swept with: status 0x03 (invalid argument, the status most
// rows use), status 0x0C (the addressed device does not exist: the status a reader most easily
// takes for an answer, "no such drive"), and an ioctl that fails (the read gives no status).
extern const std::vector<SweepFault> SWEEP_FAULTS;

// An answer's run ends as the healthy run does.
const int SAME_EXIT = -1;

// Which failures of the read an answer stands for.
enum class AnswerFaults {
    STATUS,         // its status alone; the sweep's fault kinds stay failures
    EVERY_FAULT,    // its status and every fault kind of the sweep (every status, a failed ioctl):
                    // a display-only read, whose every failure is the record's absence
};

// A status the code gives a meaning to when one read returns it: the read is swept with that
// status too, and the run may show the answer it stands for (it still sends no change the
// healthy run does not send).
// The answer may change, leave out or add only the lines `touches` matches (the whole line, in
// the console or in a file); the run is judged on every other line.
struct SweepAnswer {
    const char* opcode;
    const char* status;
    const char* args;       // the lines it holds for: a regular expression searched in the joined command line
    const char* touches;    // a regular expression of the lines the answer stands for ("%a": the adapter's number)
    const char* meaning;
    int exitCode = SAME_EXIT;   // the exit code the answer's run ends with; SAME_EXIT: the healthy run's
    AnswerFaults faults = AnswerFaults::STATUS;
};
extern const std::vector<SweepAnswer> SWEEP_ANSWERS;

// A line that gives a read's failure an exit code of its own, not the read's status: a count
// that answers -1 (exit 1 ... 255), a command that says "not supported" with its own code.
struct SweepOwnExit {
    const char* line;       // SweepLine::name
    const char* opcode;     // the read ("": every read of the line)
    int exitCode;
    const char* reason;
    // The step it is for: the opcode of a change of the healthy run; the exit holds only for the
    // read's first send after each such change (the step that follows the change). "": every send.
    const char* after = "";
};
extern const std::vector<SweepOwnExit> SWEEP_OWN_EXITS;

// One firmware command of a run, from the host's transcript.
struct SweepCommand {
    std::string host;
    std::string frame;      // 5 a controller command; 3, 4 a SCSI pass-through (named by its CDB's opcode)
    std::string opcode;
    std::string mbox;
    std::string block;      // a SCSI pass-through's CDB (hex)
    std::string direction;  // "read", "write", "none"
    std::string outcome;    // "status=0x00", "ioctl=-1", "rejected=..."
    std::string sent;       // the data written to the firmware (hex; empty: none)
};

struct SweepRun {
    std::string out;        // standard output, then standard error, then the files the run wrote (filesText)
    int exitCode = -1;
    std::vector<SweepCommand> commands;
};

// ---- Running a line (ReadSweepRunner.cpp)

// Whether the command changes the controller (changesTheController).
bool isStateChange(const SweepCommand& c);

// A controller command (frame 5) or a SCSI pass-through (frames 3, 4): what a fault's opcode
// filter reaches. A SATA pass-through (frame 8) is named by nothing a fault can match.
bool reachable(const SweepCommand& c);

// The words apart by blanks.
std::string joined(const std::vector<std::string>& words);

// The mark that opens a file's text in a run's output: "==== file NAME".
constexpr const char* SWEEP_FILE_MARK = "==== file ";
// What follows the mark, on its own line, for an earlier run's file (a "stale-NAME" fixture)
// that the run left as it was, and for one that the run added to (the file's text follows).
constexpr const char* SWEEP_LEFT_AS_IT_WAS = " (an earlier run's, left as it was)";
constexpr const char* SWEEP_ADDED_TO = " (an earlier run's, added to)";

// Runs the line on a fresh host, with the fault (a description's "faults" entry, as JSON text)
// added when not empty; the host and the run's folder are removed after.
SweepRun runSwept(const SweepLine& line, const std::string& fault);

// The commands that repeat the line's run with the fault (the arguments of "quillsim fault H").
std::string reproduction(const SweepLine& line, const std::vector<std::string>& fault);

// ---- Judging a run (ReadSweepJudge.cpp)

// The lines of `text`, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// Each line of `text` that is not blank, with how often it comes.
std::map<std::string, int> lineCounts(const std::string& text);

// Whether `line` names a failure: it holds "Failed", "failed" or "FAILED" as a word, "Fail to",
// "Fail To", "Unable to", "unable to", "could not", "can not", "Cannot ", "not possible", "ERROR" as a word,
// "Error Occured", "Error reading", "Error clearing", "Error writing", with no " : " on the line
// and no " :" after the word (a display's field, "Failed Disks    : 0", "Security Key Failed    :
// No", or a line glued after a field's value, is no such line). A line that
// says something is absent ("not found", "does not exist", "not present") names no failure:
// that is what a failed read must not turn into.
bool namesFailure(const std::string& line);

// The first line of `out` that names a failure and that `healthy` shows fewer times; "" when none.
std::string failureLine(const std::string& out, const std::string& healthy);

// The output without the entry point's closing lines: the firmware status's description and the
// exit line (the files' text after them is kept).
std::string withoutClosingLines(const std::string& out);

// The files a run left in its folder (by name, as RunResult::files) that are not `fixtureDir`'s
// as they were copied in (new or changed), each as "==== file NAME" and its lines (a file that
// is not text: its bytes in hex, 32 a line); "" when there is none. The program's logs are left
// out: the console's repeats the console, the others hold the wall clock's time. The fixture's
// file `stale` (an earlier run's output, "": none) left as it was is one line, the mark, its name
// and SWEEP_LEFT_AS_IT_WAS; one that still starts with the earlier text has a line of the mark,
// its name and SWEEP_ADDED_TO before its text.
std::string filesText(const std::map<std::string, std::string>& files, const std::string& fixtureDir,
                      const std::string& stale = "");

// The lines of `text` that `touches` (a regular expression of whole lines) does not match.
std::string withoutTouched(const std::string& text, const char* touches);

// The line diff of two outputs: "- " a line only in `from`, "+ " one only in `to`.
std::vector<std::string> diffLines(const std::string& from, const std::string& to);

// The lines of two outputs aligned on their longest common subsequence: "= " a line of both,
// "- " one only in `from`, "+ " one only in `to`.
std::vector<std::string> alignedLines(const std::string& from, const std::string& to);

// At most `maxLines` lines of a line diff of two outputs ("-" only in `from`, "+" only in
// `to`), with the number of lines left out.
std::string shortDiff(const std::string& from, const std::string& to, size_t maxLines = 16);

// The state changes of `faulted` that the healthy run does not send: `faulted`'s changes
// (changesTheController, with their mailbox and data) must be a subsequence of `healthy`'s.
// Empty when they are.
std::string unexpectedChanges(const std::vector<SweepCommand>& healthy, const std::vector<SweepCommand>& faulted);

// A change the healthy run sends and the lines that report it: the lines that the healthy run
// shows and a run whose write of that change failed does not, less those that also go when a
// later change's write fails (the rest of a walk that ends at the failure), as a count per line.
struct ChangeReport {
    std::string change;                   // as two runs compare it (host, opcode, mailbox or CDB, data), and its outcome
    std::map<std::string, int> lines;
};

// A change as two runs compare it: a controller command by its mailbox, a SCSI pass-through by
// its CDB (the first mailbox word of a pass-through is the driver's, and differs between runs).
std::string describeChange(const SweepCommand& c);

// The changes among `commands` with their outcome ("status=0x00"), as ChangeReport::change.
std::vector<std::string> changesMade(const std::vector<SweepCommand>& commands);

// Whether the failure of the change `opcode` is no failure of the command line (QUIET_CHANGES).
bool quietChange(const std::string& commandLine, const std::string& opcode);

// Whether a run whose change `failed` (of the healthy run's, with its outcome) failed made it
// after all: it sent it again and it took, or it sent, after the failure, a change that the
// healthy run does not send (the same work done another way: a firmware image sent whole after
// a piece failed).
bool madeAfterAll(const std::vector<SweepCommand>& healthy, const SweepRun& run, const std::string& failed);

// The lines of the healthy run's output `healthyShown` that `runShown` (a run whose write of one
// change failed) does not show, as a count per line: the first it lost, and those after it up
// to the first that opens another object of a walk (a line that differs at most in its numbers
// from one shown before it): the rest of a walk that ended at the failure reports no part of
// that change.
std::map<std::string, int> reportLines(const std::string& healthyShown, const std::string& runShown);

// The first line `run` shows more often than the healthy run's lines allow once the lines of the
// changes it did not make are taken away ("" when none): a run that does not send a change shows
// none of the lines that report it.
std::string reportOfChangeNotMade(const std::vector<ChangeReport>& reports, const std::vector<std::string>& made,
                                  const std::string& healthyShown, const std::string& runShown);

// The fault a run was judged under: the read that failed and how.
struct JudgedFault {
    std::string opcode;                   // the read's opcode ("0x010e8481"; a pass-through: its CDB's operation code)
    const char* status = nullptr;         // the firmware status it failed with; null: the ioctl failed
    const SweepAnswer* answer = nullptr;  // the status is one the code reads as an answer of this read (SWEEP_ANSWERS)
    std::string line;                     // the line's name (SweepLine::name), for SWEEP_OWN_EXITS
    std::string args;                     // the joined command line, for GENERIC_FAILURE_LINES' scopes
    // The opcode of the healthy run's change that the failed send is the read's first send after
    // ("": none), for SWEEP_OWN_EXITS' steps.
    std::string stepAfter;
    const std::vector<ChangeReport>* reports = nullptr;   // the healthy run's changes and their lines
    std::string adapter = "0";            // the failed read's adapter number, for an answer's "%a"
    std::string opensBefore;              // SweepLine::opensBefore and opensBeforeSend
    size_t opensBeforeSend = 1;
};

// The exit code a run must end with after the fault, when it ends otherwise than the healthy
// run: the status's value, 255 after a failed ioctl.
int faultExitCode(const JudgedFault& fault);

// What is wrong with a run, in a few words, and one line of it; both empty when the run holds
// every rule above. Each rule is one check of a table, tried in turn; the first that finds
// something wrong gives the verdict.
std::pair<std::string, std::string> judgeRun(const SweepRun& healthy, const SweepRun& run, const std::string& changes,
                                             const JudgedFault& fault);

// What is wrong with a run whose write of the healthy run's change `change` failed on its send,
// in a few words, and one line of it; both empty when the run holds the rules of such a run:
// unless it made the change after all or the change is quiet (QUIET_CHANGES), it does not show
// every line of the healthy run (or, when that shows none, end as it does), and it does not end
// with 0. `commandLine`: the joined command line.
std::pair<std::string, std::string> judgeChangeRun(const SweepRun& healthy, const SweepRun& run, const SweepCommand& change,
                                                   const std::string& commandLine);

// ---- The report (ReadSweepReport.cpp)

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

// ---- Sweeping a line (ReadSweep.cpp)

// A read of a run: its opcode on one controller (SCSI host), and how many times it was sent there.
struct SweptRead {
    std::string host;
    std::string opcode;
    size_t sends = 0;
};

// The reads among `commands` (every command that does not change the controller and that a
// fault's opcode filter can reach: controller commands and SCSI pass-through), in the order
// first sent, by controller and opcode.
std::vector<SweptRead> sweptReads(const std::vector<SweepCommand>& commands);
// The commands among `commands` that no fault can reach by opcode (SATA pass-through).
std::vector<std::string> unreachedCommands(const std::vector<SweepCommand>& commands);

// Sweeps the line: a GoogleTest failure per violation (the first, or with QUILL_SWEEP_REPORT
// every one).
void sweep(const SweepLine& line);

#endif
