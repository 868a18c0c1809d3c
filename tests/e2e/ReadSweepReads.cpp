/*
 * Decides whether the failure lines a sweep run adds, after one firmware read was made to fail,
 * name that read. It uses two tables. READ_NAMES gives the texts that name each opcode.
 * GENERIC_FAILURE_LINES gives lines accepted for given commands and opcodes. failedReadUnnamed
 * drives the check: newFailureLines takes the healthy run's lines away from the failing run's
 * lines. Then each remaining line is sorted by namesRead, then genericFailureLine, and otherwise
 * counted as naming another read. All pattern matching goes through searched, which keeps one
 * compiled regex per pattern text in a process-wide cache; when QUILL_SWEEP_NAMES_DUMP is set,
 * dump records each verdict.
 */
#include "ReadSweepReads.h"

#include "ReadSweep.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

// Each read's own names first; then, marked "wording:", the text a command prints for a read of
// its own when its wording is the only one it has (the message names the command's work, and the
// read is the one that work stands on).
const std::vector<ReadNames> READ_NAMES = {
    {"0x01010000", "the controller information",
     {"Failed to Perform get adapter info Operation", "Failed communicating to adapter",
      "Failed to Perform Controller information Operation", "Failed to get controller information",
      "Get Controller Info command failed",
      "get/print controller properties",          // wording: -CfgDsply's controller summary
      "Failed to Perform get VD defaults Operation",  // a new drive's plan starts from it
      "Failed to Perform AdpAll information Operation",  // wording: the all-in-one and version reports
      "Failed to Perform PD hotspare Operation",  // wording: -PDHSP's reads
      "Failed to Perform configuration Operation", "Failed to Perform PerfMon Operation"}},  // wording: the room check before a new drive
    {"0x01020100", "the controller properties",
     {"Failed to Get Adapter Properties", "Failed to Perform get adapter properties Operation",
      "Failed to Perform get Patrol Read info Operation",
      "Failed to get data on Adapter", "Failed to get config data"}},           // wording: a display of one property
    {"0x01030100", "the alarm", {"Failed to Get Adapter Properties"}},   // wording: -AdpGetProp AlarmDsply
    {"0x01040100", "the event log's information",
     {"Failed to Perform get event log information Operation", "^AdpEventLog failed$"}},
    {"0x01040300", "the events", {"Failed to Perform get events Operation", "^AdpEventLog failed$"}},
    {"0x01040400", "the event count", {"Failed to Perform get event count Operation", "^AdpEventLog failed$"}},
    {"0x01070100", "the patrol read's status", {"Failed to Perform get Patrol Read info Operation"}},
    {"0x01070200", "the patrol read's properties", {"Failed to Perform get Patrol Read info Operation"}},
    {"0x01080101", "the controller's time",
     {"Failed to Perform get adapter time Operation", "Failed to get data on Adapter"}},
    {"0x01090200", "the firmware term log", {"Error reading firmware term log data"}},
    {"0x010a0100", "the term log's battery mode", {"Failed sending command to Adapter"}},  // wording: -FwTermLog's actions
    {"0x010b0100", "the key values", {"Failed to Perform get key values Operation"}},
    {"0x010c0100", "the BIOS data",
     {"Failed to Perform get BIOS data Operation", "Failed to get data on Adapter",
      "Failed to get Boot Virtual Drive"}},       // the boot drive is a field of the BIOS data
    {"0x010e0100", "the PCI identifiers", {"Failed to read PCI data from adapter"}},
    {"0x010e0201", "the manufacturing defaults",
     {"Failed to Perform get VD defaults Operation", "Failed to read MFC default data",
      "Failed to get data on Adapter", "Failed to Perform AdpAll information Operation", "Failed to get current setting on the adapter"}},
    {"0x010e0301", "the manufacturing data",
     {"Failed to Perform get manufacturing data Operation", "Failed to Perform AdpAll information Operation"}},
    {"0x010e0302", "the FRU data", {"Failed to Perform get FRU data Operation"}},
    {"0x010e8481", "the OEM data",
     {"Failed to Perform get OEM data Operation", "Failed to Perform get VD defaults Operation",
      "Failed to Perform AdpAll information Operation", "Failed to read MFC feature data from adapter"}},
    {"0x01140100", "the consistency-check schedule's status", {"Failed to get scheduled CC information"}},
    {"0x01140200", "the consistency-check schedule", {"Failed to get scheduled CC information"}},
    {"0x01150301", "a drive's key identifier", {"Failed to get the Key ID on Device", "Failed to get the Key ID on Adapter-"}},
    {"0x01170200", "the performance monitor's results", {"Failed to Perform PerfMonCp Operation"}},
    {"0x01180200", "a capture segment (the AEC data)", {"Failed to Perform get AEC data Operation"}},
    {"0x01180300", "the AEC settings", {"Failed to Perform get AEC settings Operation"}},
    {"0x02010000", "the drive list",
     {"Failed to Perform get PD list Operation", "Failed to Perform read PD list Operation",
      "Failed to Perform to get PD list Operation", "Failed to get PD Count",
      "Failed to Get Drive Information on Device\\(",   // a drive is looked up in the list
      "Failed to Perform get PD info Operation",
      "Failed to Perform to get unconfig pd list Operation",  // the unused drives: the list and the configuration
      "Failed to Perform PD hotspare Operation",    // wording: -PDHSP's reads
      "Failed to Perform configuration Operation"}},  // wording: the room check before a new drive
    {"0x02010100", "the drive list (by query)",
     {"Failed to Perform get PD list Operation", "Failed to Perform read PD list Operation",
      "Failed to Perform to get PD list Operation"}},
    {"0x02020000", "a drive's information",
     {"Failed to Get Drive Information on Device\\(", "Failed to Perform get PD info Operation",
      "Failed to get Inquiry data of the Enclosure",   // the enclosure's own drive record
      "Failed to Perform to get unconfig pd list Operation",
      "Failed to Perform configuration Operation", "Failed to Perform to get PD list Operation"}},  // wording: the room check before a new drive
    {"0x02060000", "a drive's progress", {"Failed to Perform get progress on Device\\(", "Failed to Perform to get progress on PD Operation", "Failed to get Secure Erase progress on Physical Device",
      "^\\r? +\\d+( :\\d+)? +[#* ]*ERROR[#* ]*$"   // the progress display: the bar shows ERROR for the percentage
    }},
    {"0x03010000", "the logical-drive list",
     {"Failed to get Virtual Drive list", "Failed to get VD count", "Failed to Perform VD count Operation",
      "Failed to Perform LD Operation",           // wording: the drive count
      "Failed while adding the configuration to OS",  // the operating-system step reads it
      "Failed to Perform configuration Operation"}},  // wording: the room check before a new drive
    {"0x03010100", "the logical-drive list query (the reserved target ids)",
     {"Failed to Perform get reserved target ids Operation"}},
    {"0x03020000", "a virtual drive's information", {"Failed to get VD data on Adapter"}},
    {"0x03080000", "a virtual drive's progress", {"Failed to get progress data for VD", "Failed to get Secure Erase progress on Virtual Drive",
      "^\\r? +\\d+( :\\d+)? +[#* ]*ERROR[#* ]*$"   // the progress display: the bar shows ERROR for the percentage
    }},
    {"0x030b0000", "a virtual drive's allowed operations", {"Failed to Perform get allowed operations Operation", "Fail to Get VD Allowed operation"}},
    {"0x030d0000", "the preserved cache list", {"Failed to Perform Get Preserved Cache List Operation"}},
    {"0x030e0100", "the bad-block log's information", {"Get LD BBM Log Failed", "Get LD BBM Log Info Failed"}},
    {"0x030e0200", "the bad-block log", {"Get LD BBM Log List Failed", "Get LD BBM Log Failed"}},
    {"0x03100200", "the SSD cache's association list",
     {"Failed to Perform get Tidewell association Operation", "Failed while adding the configuration to OS"}},
    {"0x03110200", "a virtual drive's mirror", {"Failed to Perform get mirror information Operation"}},
    {"0x04010000", "the configuration",
     {"Failed to get Virtual Drive list", "Failed to get Disk Group list",
      "Failed to Perform configuration Operation", "Failed to Perform read configuration Operation",
      "Failed to Perform to get unconfig pd list Operation",
      "Failed to Perform PD hotspare Operation",    // wording: -PDHSP's reads
      "Failed to get Boot Virtual Drive", "Failed to get config data"}},       // wording: -AdpBootDrive -Get
    {"0x04060100", "the foreign scan", {"Failed to Perform Foreign Config Operation", "Failed to clear Foreign configuration"}},
    {"0x04060200", "a foreign configuration", {"Failed to get [Ff]oreign configuration"}},
    {"0x04060300", "a foreign configuration's preview", {"Failed to get [Ff]oreign configuration"}},
    {"0x05010000", "the battery status",
     {"Get BBU Status Failed", "Get BBU Status Info Failed", "Failed to Perform get battery status Operation",
      "Failed to get BBU Information", "Get BBU ChargeTime Failed"}},
    {"0x05020000", "the battery capacity", {"Get BBU Capacity Info Failed"}},
    {"0x05030000", "the battery design", {"Get BBU Design Info Failed"}},
    {"0x05050100", "the battery properties", {"Get BBU Properties Failed"}},
    {"0x07010000", "the phy information", {"Failed to Get Phy Information", "Failed to perform Display Phy Error Counters operation"}},
    {"0x07020100", "the connector modes", {"Failed to Get Connector Mode", "^Adapter \\d+: Operation Failed\\.$"}},
    {"0x07030000", "the connector information", {"Failed to Perform get connector information Operation"}},
    {"0x09010000", "the enclosure list", {"Failed to get Enclosure List"}},
    {"0x0a010000", "the drive performance monitoring configuration",
     {"Failed to Perform get DPM performance monitoring configuration Operation",
      "Failed to Get Adapter Properties"}},       // wording: -AdpGetProp -DPMenable
    {"0x0a020000", "the drive performance monitoring data", {"Failed to Perform get DPM data Operation"}},
    {"0xf0010200", "the driver's PCI information", {"Failed to Perform get PCI information Operation"}},
    {"0x0000001c", "an enclosure's diagnostic page (SES RECEIVE DIAGNOSTIC)",
     {"Receive Diagnostic for page code \\d+ failed"}},
};

// Lines that name no read, accepted whatever read failed. A consequence (alone: false) is the
// outcome a command reports after the line that named the read it stood on, and is never the
// run's only failure line. A setter's outcome (alone: true) is the only line its command prints
// when the read of its read-modify-write fails: the setter reads the record and writes it back,
// and the command names the change it could not make.
const std::vector<GenericFailureLine> GENERIC_FAILURE_LINES = {
    {"^Adapter \\d+: Failed to Clear Configuration\\.$", false, "-CfgClr's outcome: the clear was not made",
     "^-CfgClr ", "0x01010000|0x03010000|0x03020000|0x03100200"},
    {"^Adapter \\d+: Configure Adapter Failed$", false,
     "a new drive's outcome after the line that names the read its plan stood on (the controller information, "
     "the manufacturing defaults, the OEM data, the reserved target ids)",
     "^-Cfg(LdAdd|SpanAdd|AllFreeDrv|TidewellAdd) ", "0x01010000|0x010e0201|0x010e8481|0x03010100"},
    {"^Failed to restore config data\\.$", false,
     "-CfgRestore's outcome after the line that names the read (or the spin-up step) the restore stood on",
     "^-(Adp)?CfgRestore ", "0x01010000|0x01020100|0x02010000|0x02020000|0x04010000"},
    {"^Failed to Set data on Adapter \\d+$", true,
     "-AdpAutoRbld -Enbl/-Dsbl: the setter reads the controller properties and writes them back",
     "^-AdpAutoRbld -(Enbl|Dsbl) ", "0x01020100"},
    {"^Adapter \\d+: Failed to set (Patrol Read|scheduled CC| max concurrent PD value for Patrol Read)", true,
     "-AdpPR and -AdpCcSched's changes: the setter reads the patrol read's or the schedule's properties and "
     "writes them back",
     "^-AdpPR -(Dsbl|EnblAuto|EnblMan|SetDelay|SetStartTime|maxConcurrentPD) |^-AdpCcSched -(Dsbl|ModeConc|ModeSeq|SetStartTime|SetDelay) ",
     "0x01070200|0x01140200"},
    {"^Failed to (un)?set Boot (Virtual|Physical) Drive on Adapter \\d+$", true,
     "-AdpBootDrive -Set/-Unset: the setter reads the BIOS data and writes it back", "^-AdpBootDrive -(Set|Unset) ",
     "0x010c0100"},
    {"^AdpEventLog failed$", false,
     "-AdpEventLog's closing line after any failure of the command; it names the event log's own reads, and "
     "follows the line that names another read (the logical-drive count and the drives' list of -GetCCIncon)",
     "^-AdpEventLog -GetCCIncon ", "0x03010000|0x04010000"},
    {"^ Failed to spin up PD's$", true,
     "the spin-up step of a new or restored drive: its only line for any status of the step, whose reads "
     "include the controller information",
     "^-(Cfg(LdAdd|SpanAdd|AllFreeDrv)|(Adp)?CfgRestore|LDRecon -Start) ", "0x01010000"},
};

namespace {

// Searches `line` for the ECMAScript pattern `text` anywhere in it, not as a whole-line match.
// This is why table rows that must match a whole line carry their own ^ and $ anchors.
bool searched(const std::string& line, const std::string& text)
{
    // One lock for the static cache, since sweep tests may call this from several threads at once.
    static std::mutex lock;
    // Keyed by the pattern's text, so each distinct pattern is compiled once per process, however
    // many lines and rows test it.
    static std::map<std::string, std::regex> compiled;
    // The lock is held through the lookup, the insertion and the search itself.
    std::lock_guard<std::mutex> hold(lock);
    auto found = compiled.find(text);
    if (found == compiled.end())
        found = compiled.emplace(text, std::regex(text)).first;
    return std::regex_search(line, found->second);
}

// QUILL_SWEEP_NAMES_DUMP=/path: every new failure line, with the read that failed, appended to
// /path.PID (to see what the runs print when the table is made).
void dump(const std::string& opcode, const std::string& line, const char* verdict)
{
    // With the variable unset or empty, dumping is off and nothing is written.
    const char* path = std::getenv("QUILL_SWEEP_NAMES_DUMP");
    if (!path || !*path)
        return;
    // The process id in the file name gives each process running the sweep its own file. Each call
    // appends one tab-separated record: opcode, verdict, line, then the current test's name.
    std::ofstream(std::string(path) + "." + std::to_string(getpid()), std::ios::app)
        << opcode << "\t" << verdict << "\t" << line << "\t"
        << ::testing::UnitTest::GetInstance()->current_test_info()->name() << "\n";
}

} // namespace

// Rows are picked by exact string equality on the opcode, so the spelling must match the table's,
// as in "0x01010000". One line can name several reads: "Failed to Get Adapter Properties" is a
// text of 0x01020100, 0x01030100 and 0x0a010000.
bool namesRead(const std::string& line, const std::string& opcode)
{
    // Every row is scanned rather than stopping at the first opcode match, so a second row with
    // the same opcode would add its texts too.
    for (const ReadNames& r : READ_NAMES)
        if (opcode == r.opcode &&
            std::any_of(r.texts.begin(), r.texts.end(), [&](const char* t) { return searched(line, t); }))
            return true;
    // Also reached for an opcode with no row, so every line is judged as not naming such a read.
    return false;
}

// The first row wins whose three patterns all match. The line is matched against `text`, the
// command line against `commands`, and the opcode against the `reads` alternation. The pointer
// refers into the static table and stays valid for the whole run.
const GenericFailureLine* genericFailureLine(const std::string& line, const std::string& commandLine,
                                             const std::string& opcode)
{
    // The `reads` alternation is wrapped in ^( … )$ so that each alternative must match the whole
    // opcode. For example, "0x01010000|0x03010000" accepts "0x03010000", but not an opcode that
    // merely contains one of them.
    for (const GenericFailureLine& g : GENERIC_FAILURE_LINES)
        if (searched(line, g.text) && searched(commandLine, g.commands) &&
            searched(opcode, std::string("^(") + g.reads + ")$"))
            return &g;
    return nullptr;
}

// Takes away the healthy lines as a multiset: each healthy copy of a line cancels one copy in the
// run, and only lines for which namesFailure holds are kept.
std::vector<std::string> newFailureLines(const std::string& healthy, const std::string& run)
{
    // Counts each healthy line's copies, so a line the healthy run prints twice cancels only its
    // first two appearances in the run.
    std::map<std::string, int> seen;
    for (const std::string& line : linesOf(healthy))
        ++seen[line];
    std::vector<std::string> added;
    // Walks the run in its own order, so `added` keeps the order in which the run printed the
    // lines.
    for (const std::string& line : linesOf(run)) {
        // Post-decrement: the count is tested before it drops. Example: healthy has X twice and
        // the run has X three times. The counts go 2→1 and 1→0 with both copies skipped, then 0→-1
        // and the third copy goes on. A line the healthy run never printed is inserted at 0 and
        // likewise goes on.
        if (seen[line]-- > 0)
            continue;
        // New lines that namesFailure does not treat as a failure are dropped here, so they never
        // reach the verdict.
        if (namesFailure(line))
            added.push_back(line);
    }
    return added;
}

// The verdict is a reason and the offending line, or two empty strings when the run's new failure
// lines pass, or when it adds none.
std::pair<std::string, std::string> failedReadUnnamed(const std::string& healthy, const std::string& run,
                                                      const std::string& opcode, const std::string& commandLine)
{
    // Both outputs are passed through withoutClosingLines before the comparison, so healthy and
    // failing runs are compared on the same terms.
    const std::vector<std::string> added = newFailureLines(withoutClosingLines(healthy), withoutClosingLines(run));
    // `named`: some new line names the failed read. `alone`: some accepted generic line may be the
    // run's only failure line.
    bool named = false, alone = false;
    // Each keeps only the first line of its kind, which becomes the line reported.
    std::string other, generic;
    for (const std::string& line : added) {
        // The checks go in priority order: a line that names the read is never also tested as
        // generic or other.
        if (namesRead(line, opcode)) {
            named = true;
            // Each new line is dumped with its verdict, "names", "generic" or "OTHER", whatever
            // the outcome of the run.
            dump(opcode, line, "names");
        } else if (const GenericFailureLine* g = genericFailureLine(line, commandLine, opcode)) {
            dump(opcode, line, "generic");
            // One accepted setter's line that may stand alone is enough for the whole run.
            alone = alone || g->alone;
            if (generic.empty())
                generic = line;
        } else {
            dump(opcode, line, "OTHER");
            if (other.empty())
                other = line;
        }
    }
    // A line naming another read fails the run even when another line names the right read. It is
    // reported before the generic-only case.
    if (!other.empty())
        return {"a failure line names another read than the one that failed", other};
    // Example: opcode 0x010e0201 with "-CfgLdAdd …" adds only "Adapter 0: Configure Adapter
    // Failed". That row's `alone` is false and nothing names the read, so this reason is returned.
    // Had the run also printed "Failed to read MFC default data", `named` would hold and the run
    // would pass.
    if (!named && !alone && !generic.empty())
        return {"only a generic failure line: none names the read that failed", generic};
    // Both strings empty: every new line named the read, or was an accepted generic line backed by
    // a naming line or by one that may stand alone.
    return {};
}
