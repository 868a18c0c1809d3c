// The judge of the read sweep: what a run of a command line with one read or one change failing
// must hold against the line's healthy run (the rules in ReadSweep.h's opening comment), and the
// comparisons of two runs' output and firmware commands the rules are made of.
#include "ReadSweep.h"

#include "ReadSweepReads.h"
#include "TranscriptReaders.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>

// The lines that give a read's failure an exit code of their own, each with why.
const std::vector<SweepOwnExit> SWEEP_OWN_EXITS = {
#include "ReadSweepOwnExits.inc"
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

namespace {

// Changes whose mailbox names an object by its place in a list that the controller renumbers
// after each such change, each with why: two runs compare them without the mailbox.
struct RenumberedChange {
    const char* opcode;
    const char* reason;
};
const RenumberedChange RENUMBERED_CHANGES[] = {
    {"0x04060500", "a foreign configuration's clear names it by its place among those left: once an earlier "
                   "clear fails, the next configuration has another place than in the healthy run"},
};

} // namespace

std::string describeChange(const SweepCommand& c)
{
    const bool passThrough = c.frame == "3" || c.frame == "4";
    const bool renumbered = std::any_of(std::begin(RENUMBERED_CHANGES), std::end(RENUMBERED_CHANGES),
                                        [&](const RenumberedChange& r) { return c.opcode == r.opcode; });
    return "host=" + c.host + " opcode=" + c.opcode +
           (passThrough ? " cdb=" + c.block : renumbered ? std::string(" mbox=(renumbered)") : " mbox=" + c.mbox) +
           (c.sent.empty() ? "" : " sent=" + c.sent);
}

namespace {

// Where the data of `change` differs from that of the healthy run's first change with its host,
// opcode and mailbox, byte by byte (at most eight); empty when the healthy run sent none.
std::string dataDifference(const std::vector<SweepCommand>& healthy, const SweepCommand& change)
{
    for (const SweepCommand& h : healthy) {
        const bool passThrough = h.frame == "3" || h.frame == "4";
        if (h.host != change.host || h.opcode != change.opcode || h.block != change.block ||
            (!passThrough && h.mbox != change.mbox))
            continue;
        std::string text;
        size_t shown = 0;
        for (size_t at = 0; at + 1 < std::max(h.sent.size(), change.sent.size()) && shown < 8; at += 2) {
            const std::string was = h.sent.substr(std::min(at, h.sent.size()), 2);
            const std::string is = change.sent.substr(std::min(at, change.sent.size()), 2);
            if (was != is) {
                text += (text.empty() ? "" : ", ") + std::to_string(at / 2) + ": " + (was.empty() ? "-" : was) +
                        " -> " + (is.empty() ? "-" : is);
                ++shown;
            }
        }
        return "      its data differs from the healthy run's at bytes " + text + "\n";
    }
    return "";
}

} // namespace

bool namesFailure(const std::string& line)
{
    static const std::regex failure(
        "\\b(Failed|failed|FAILED)\\b|\\bFail [Tt]o\\b|Unable to|unable to|could not|can not|Cannot |not possible|\\bERROR\\b|"
        "Error Occured|Error reading|Error clearing|Error writing");
    // A display's field ("Failed Disks    : 0", "Key : value Failed ...") names no failure: no
    // " : " on the line, and no " :" after the word.
    std::smatch found;
    return line.find(" : ") == std::string::npos && std::regex_search(line, found, failure) &&
           found.suffix().str().find(" :") == std::string::npos;
}

std::string failureLine(const std::string& out, const std::string& healthy)
{
    std::map<std::string, int> seen;
    for (const std::string& line : linesOf(healthy))
        ++seen[line];
    for (const std::string& line : linesOf(out)) {
        if (seen[line]-- > 0)
            continue;
        if (namesFailure(line))
            return line;
    }
    return std::string();
}

namespace {

// Where the files' text starts in a run's output (SWEEP_FILE_MARK at the start of a line); npos: none.
size_t filesStart(const std::string& out)
{
    if (out.rfind(SWEEP_FILE_MARK, 0) == 0)
        return 0;
    const size_t at = out.find(std::string("\n") + SWEEP_FILE_MARK);
    return at == std::string::npos ? at : at + 1;
}

} // namespace

std::string withoutClosingLines(const std::string& out)
{
    const size_t files = filesStart(out);
    const std::string console = files == std::string::npos ? out : out.substr(0, files);
    std::string shown = console.substr(0, console.rfind("\nExit Code: 0x"));
    const size_t description = shown.rfind("\nFW error description: ");
    if (description != std::string::npos)
        shown = shown.substr(0, description);
    return files == std::string::npos ? shown : shown + "\n" + out.substr(files);
}

std::string withoutTouched(const std::string& text, const char* touches)
{
    if (touches == nullptr || *touches == '\0')
        return text;
    const std::regex touched(touches);
    std::string kept;
    for (const std::string& line : linesOf(text))
        if (!std::regex_match(line, touched))
            kept += line + "\n";
    return kept;
}

std::vector<std::string> diffLines(const std::string& from, const std::string& to)
{
    std::vector<std::string> diff = alignedLines(from, to);
    diff.erase(std::remove_if(diff.begin(), diff.end(), [](const std::string& l) { return l[0] == '='; }), diff.end());
    return diff;
}

std::vector<std::string> alignedLines(const std::string& from, const std::string& to)
{
    const std::vector<std::string> a = linesOf(from), b = linesOf(to);
    // The longest common subsequence of lines, from the end.
    std::vector<std::vector<unsigned>> lcs(a.size() + 1, std::vector<unsigned>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<std::string> diff;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            diff.push_back("= " + a[i++]);
            ++j;
        } else if (i < a.size() && (j == b.size() || lcs[i + 1][j] >= lcs[i][j + 1])) {
            diff.push_back("- " + a[i++]);
        } else {
            diff.push_back("+ " + b[j++]);
        }
    }
    return diff;
}

std::string shortDiff(const std::string& from, const std::string& to, size_t maxLines)
{
    // A long run of lines the healthy run showed and this one does not is cut to its first
    // three, so that what the run shows instead stays in view.
    const std::vector<std::string> diff = diffLines(from, to);
    std::vector<std::string> shown;
    for (size_t k = 0; k < diff.size();) {
        size_t end = k;
        while (end < diff.size() && diff[end][0] == diff[k][0])
            ++end;
        const size_t keep = diff[k][0] == '-' && end - k > 4 ? 3 : end - k;
        shown.insert(shown.end(), diff.begin() + static_cast<std::ptrdiff_t>(k),
                     diff.begin() + static_cast<std::ptrdiff_t>(k + keep));
        if (keep < end - k)
            shown.push_back("- ... (" + std::to_string(end - k - keep) + " more lines of the healthy run)");
        k = end;
    }
    std::string text;
    for (size_t k = 0; k < shown.size() && k < maxLines; ++k)
        text += "    " + shown[k] + "\n";
    if (shown.size() > maxLines)
        text += "    (" + std::to_string(shown.size() - maxLines) + " more lines differ)\n";
    return text;
}

std::string unexpectedChanges(const std::vector<SweepCommand>& healthy, const std::vector<SweepCommand>& faulted)
{
    std::vector<std::string> expected;
    for (const SweepCommand& c : healthy)
        if (isStateChange(c))
            expected.push_back(describeChange(c));
    size_t next = 0;
    std::string unexpected;
    for (const SweepCommand& c : faulted) {
        if (!isStateChange(c))
            continue;
        const std::string change = describeChange(c);
        auto found = std::find(expected.begin() + static_cast<std::ptrdiff_t>(next), expected.end(), change);
        if (found == expected.end())
            unexpected += "    " + change.substr(0, 160) + "\n" + dataDifference(healthy, c);
        else
            next = static_cast<size_t>(found - expected.begin()) + 1;
    }
    return unexpected;
}

namespace {

// The sample of a diff: the first line the run shows that the healthy one does not, else the
// first it lost.
std::string sampleOf(const std::vector<std::string>& diff)
{
    auto added = std::find_if(diff.begin(), diff.end(), [](const std::string& l) { return l[0] == '+' && l.size() > 2; });
    return added != diff.end() ? *added : diff.empty() ? std::string() : diff.front();
}

// A line as the screen shows it: without the terminal's control sequences (a full-screen
// display enters and leaves its screen with them, where its lines end) and carriage returns.
std::string screenText(const std::string& line)
{
    static const std::regex control("\x1b\\[[0-9;?]*[ -/]*[@-~]|\x1b[()][A-Za-z0-9]|\x1b[=>]|\r");
    return std::regex_replace(line, control, "");
}

// Lines that count what a walk did before a failed read ended it: the run shows the line with
// its own count where the healthy run shows it with the whole walk's (-CfgEachDskRaid0 reports
// the drives it made).
bool talliedInHealthy(const std::string& line, const std::vector<std::string>& healthyLines)
{
    static const std::regex tallies[] = {std::regex("^\\d+( physical devices are Configured on adapter \\d+\\.)$")};
    for (const std::regex& tally : tallies) {
        std::smatch own;
        if (!std::regex_match(line, own, tally))
            continue;
        for (const std::string& healthy : healthyLines) {
            std::smatch theirs;
            if (std::regex_match(healthy, theirs, tally) && theirs[1] == own[1])
                return true;
        }
    }
    return false;
}

// Whether `line` is shown by the healthy run glued to another: a display that left its last line
// open has the next adapter's heading glued to it there, and a run without that display shows
// the heading alone, or without the next adapter's heading shows the line alone.
bool gluedInHealthy(const std::string& line, const std::vector<std::string>& healthyLines)
{
    // A short text would end many a line by chance; the adapter's heading is the one short
    // text a display glues.
    static const std::regex heading("Adapter #[0-9]+");
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    const std::string text = line.substr(start);
    if (text.size() < 12 && !std::regex_match(text, heading))
        return false;
    for (const std::string& h : healthyLines) {
        if (h.size() > text.size() && h.compare(h.size() - text.size(), text.size(), text) == 0)
            return true;
        // The line the heading was glued to, without it: the next adapter's heading did not come
        // (its adapter failed, and its failure line starts a line of its own).
        if (h.size() > line.size() && h.compare(0, line.size(), line) == 0 &&
            h.compare(line.size(), 7, "Adapter") == 0)
            return true;
    }
    return false;
}

// The first line of the run that is not one of the healthy run's lines in their order (the
// run's lines, less blank ones and those that name a failure, must be a subsequence of the
// healthy run's), nor a heading the healthy run glued to the line before; "" when there is none.
// `named`: whether the run shows a line that names a failure more often than the healthy run.
std::string addedValue(const std::string& healthy, const std::string& run, bool* named)
{
    std::vector<std::string> healthyLines = linesOf(healthy);
    for (std::string& line : healthyLines)
        line = screenText(line);
    *named = !failureLine(run, healthy).empty();
    size_t at = 0;
    for (const std::string& shown : linesOf(run)) {
        const std::string line = screenText(shown);
        if (line.find_first_not_of(' ') == std::string::npos || namesFailure(line))
            continue;
        // The earliest match keeps the most of the healthy run for the lines after it.
        const auto found = std::find(healthyLines.begin() + static_cast<std::ptrdiff_t>(at), healthyLines.end(), line);
        if (found != healthyLines.end())
            at = static_cast<size_t>(found - healthyLines.begin()) + 1;
        else if (!gluedInHealthy(line, healthyLines) && !talliedInHealthy(line, healthyLines))
            return "+ " + line;
    }
    return "";
}

} // namespace

int faultExitCode(const JudgedFault& fault)
{
    return fault.status ? static_cast<int>(std::stoul(fault.status, nullptr, 16) & 0xff) : 255;
}

namespace {

using Verdict = std::pair<std::string, std::string>;

// A run as the checks see it: what both runs show (the console without its closing lines, then
// the files), without the lines an answer stands for.
struct JudgedRun {
    const SweepRun& healthy;
    const SweepRun& run;
    const std::string& changes;     // unexpectedChanges
    const JudgedFault& fault;
    std::string healthyShown;
    std::string runShown;
};

std::vector<std::string> changesOf(const std::vector<SweepCommand>& commands)
{
    std::vector<std::string> changes;
    for (const SweepCommand& c : commands)
        if (isStateChange(c))
            changes.push_back(describeChange(c));
    return changes;
}

} // namespace

std::map<std::string, int> lineCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    for (const std::string& line : linesOf(text))
        if (line.find_first_not_of(" \r\t") != std::string::npos)
            ++counts[line];
    return counts;
}

std::vector<std::string> changesMade(const std::vector<SweepCommand>& commands)
{
    std::vector<std::string> made;
    for (const SweepCommand& c : commands)
        if (isStateChange(c))
            made.push_back(describeChange(c) + " " + c.outcome);
    return made;
}

std::map<std::string, int> reportLines(const std::string& healthyShown, const std::string& runShown)
{
    // A line with its numbers left out: the same line of another object of a walk.
    static const std::regex number("[0-9]+");
    std::map<std::string, int> report;
    std::set<std::string> shapes;
    for (const std::string& d : alignedLines(healthyShown, runShown)) {
        const std::string line = d.substr(2);
        if (d[0] == '+' || line.find_first_not_of(" \r\t") == std::string::npos)
            continue;
        const std::string shape = std::regex_replace(line, number, "#");
        // After the first line it lost, a line shaped as one shown before opens the next object
        // of a walk that ended at the failure: the rest is the walk's, not this change's.
        if (d[0] == '-' && !report.empty() && shapes.count(shape) != 0)
            break;
        if (d[0] == '-')
            ++report[line];
        shapes.insert(shape);
    }
    return report;
}

std::string reportOfChangeNotMade(const std::vector<ChangeReport>& reports, const std::vector<std::string>& made,
                                  const std::string& healthyShown, const std::string& runShown)
{
    // The healthy run's count of each line, less the report of every change the run did not make
    // (the healthy run's changes it did not send, in their order, or sent and saw fail).
    std::map<std::string, int> allowed = lineCounts(healthyShown);
    std::map<std::string, int> reported;
    size_t next = 0;
    for (const ChangeReport& r : reports) {
        // Changes two runs cannot tell apart (a renumbered clear of each of several objects):
        // which of them a run did not make is not known, nor which lines it must not show.
        if (std::count_if(reports.begin(), reports.end(), [&](const ChangeReport& o) { return o.change == r.change; }) > 1)
            continue;
        const auto found = std::find(made.begin() + static_cast<std::ptrdiff_t>(std::min(next, made.size())), made.end(), r.change);
        if (found != made.end()) {
            next = static_cast<size_t>(found - made.begin()) + 1;
            continue;
        }
        for (const auto& line : r.lines) {
            allowed[line.first] -= line.second;
            reported[line.first] += line.second;
        }
    }
    for (const auto& shown : lineCounts(runShown))
        if (reported.count(shown.first) != 0 && shown.second > allowed[shown.first])
            return shown.first;
    return "";
}

namespace {

// No change the healthy run does not send.
Verdict checkChanges(const JudgedRun& j)
{
    if (j.changes.empty())
        return {};
    return {"sends a change the healthy run does not send", j.changes.substr(j.changes.find_first_not_of(' '))};
}

// The healthy run's lines that refuse an object rather than report a change: a walk that sends
// its changes for the objects it could read may leave out the refusal of one whose read failed,
// since the refusal was an answer of that read (-LDMakeSecure -LALL refuses a drive whose
// allowed operations say no; with that word unread the drive is named as unread instead).
const std::regex REFUSAL("is not allowed\\. *$");

// A run that sends every change of the healthy run, in its order, has done the work: it shows
// every line the healthy run shows (but blank ones and a refusal, above), and adds only lines that name a
// failure (or blank ones).
Verdict checkWordsAndChanges(const JudgedRun& j)
{
    const std::vector<std::string> expected = changesOf(j.healthy.commands);
    if (expected.empty() || changesOf(j.run.commands) != expected)
        return {};
    for (const std::string& d : diffLines(j.healthyShown, j.runShown)) {
        const std::string line = d.substr(2);
        // A blank line reports nothing; a refusal reports no change; the healthy run's own
        // failure line (a step that failed there) reports no work done.
        if (d[0] == '-' && (line.find_first_not_of(' ') == std::string::npos || std::regex_search(line, REFUSAL) ||
                            namesFailure(line)))
            continue;
        if (d[0] == '-')
            return {"sends every change of the healthy run and does not show one of its lines", d};
        if (line.find_first_not_of(' ') != std::string::npos && !namesFailure(line))
            return {"sends every change of the healthy run and shows a line of another value", d};
    }
    return {};
}

// A run that ends otherwise than the healthy one, and not with 0, ends with the failed read's
// status, unless the line gives that read's failure (at that step) a code of its own. It ends
// with 0 only where the healthy run does: a read whose failure the code passes over on purpose
// ends as the healthy run, so a 0 where the healthy run ends otherwise (a count of none) says
// that what could not be read was read. An answer is no failure: its run ends as the healthy
// run, or as its entry says.
Verdict checkExit(const JudgedRun& j)
{
    if (j.fault.answer) {
        const int expected = j.fault.answer->exitCode == SAME_EXIT ? j.healthy.exitCode : j.fault.answer->exitCode;
        if (j.run.exitCode == expected)
            return {};
        return {"an answer's run ends with exit " + std::to_string(j.run.exitCode) + ", not " + std::to_string(expected),
                failureLine(j.run.out, j.healthy.out)};
    }
    if (j.run.exitCode == j.healthy.exitCode)
        return {};
    if (j.run.exitCode == 0)
        return {"ends with exit 0 after a failed read where the healthy run ends with " +
                    std::to_string(j.healthy.exitCode) + ": a failure reported as success",
                failureLine(j.run.out, j.healthy.out)};
    const int expected = faultExitCode(j.fault);
    if (j.run.exitCode == expected)
        return {};
    for (const SweepOwnExit& own : SWEEP_OWN_EXITS)
        if (j.fault.line == own.line && (*own.opcode == '\0' || j.fault.opcode == own.opcode) &&
            (*own.after == '\0' || j.fault.stepAfter == own.after) && j.run.exitCode == own.exitCode)
            return {};
    return {"ends with exit " + std::to_string(j.run.exitCode) + ", not the failed read's " + std::to_string(expected),
            failureLine(j.run.out, j.healthy.out)};
}

// What the run shows: the healthy run's lines when it ends as the healthy run; otherwise some of
// them, and lines that name a failure, one at least (an answer's run need name none).
Verdict checkOutput(const JudgedRun& j)
{
    if (j.run.exitCode == j.healthy.exitCode && j.runShown == j.healthyShown &&
        (j.fault.answer || j.run.out == j.healthy.out))
        return {};
    bool named = false;
    const std::string shown = addedValue(j.healthyShown, j.runShown, &named);
    if (j.run.exitCode == j.healthy.exitCode) {
        // A count's exit code is its answer: a run that gives the same count may name a failure
        // it met on the way (a controller it could not count fails the count), and nothing else.
        const std::vector<std::string> diff = diffLines(j.healthyShown, j.runShown);
        const bool onlyAdded = std::none_of(diff.begin(), diff.end(), [](const std::string& l) { return l[0] == '-'; });
        if ((j.healthy.exitCode != 0 || j.fault.answer) && onlyAdded && shown.empty() && (named || j.fault.answer))
            return {};
        return {"ends as the healthy run with other output: a failed read shown as content", sampleOf(diff)};
    }
    // Lines may go; a line that comes must name a failure (or be blank), and one must.
    if (!shown.empty())
        return {"shows a line the healthy run does not, naming no failure: another value", shown};
    if (j.fault.answer)
        return {};
    if (named)
        return failedReadUnnamed(j.healthy.out, j.run.out, j.fault.opcode, j.fault.args);
    const bool described = j.run.out.find("FW error description") != std::string::npos;
    return {std::string("ends otherwise than the healthy run and no line names a failure") +
                (described ? " (only the entry point's \"FW error description\")" : ""),
            sampleOf(diffLines(j.healthy.out, j.run.out))};
}

// A run that does not make a change of the healthy run shows none of the lines that report it.
Verdict checkReports(const JudgedRun& j)
{
    if (j.fault.reports == nullptr)
        return {};
    const std::string line = reportOfChangeNotMade(*j.fault.reports, changesMade(j.run.commands), j.healthyShown, j.runShown);
    if (line.empty())
        return {};
    return {"shows a line that reports a change it did not make", line};
}

// The checks, in the order they are tried.
using SweepCheck = Verdict (*)(const JudgedRun&);
const SweepCheck CHECKS[] = {checkChanges, checkReports, checkWordsAndChanges, checkExit, checkOutput};

// The line that says what the run did with an earlier run's file (filesText: `what`
// SWEEP_LEFT_AS_IT_WAS or SWEEP_ADDED_TO); "" when none.
std::string earlierFile(const std::string& out, const char* what)
{
    const size_t size = std::strlen(what);
    for (const std::string& line : linesOf(out))
        if (line.rfind(SWEEP_FILE_MARK, 0) == 0 && line.size() > size &&
            line.compare(line.size() - size, std::string::npos, what) == 0)
            return line;
    return "";
}

// Whether the run sent the `send`-th send of `opcode` (over every controller).
bool sentAtLeast(const std::vector<SweepCommand>& commands, const std::string& opcode, size_t send)
{
    return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), [&](const SweepCommand& c) {
               return c.opcode == opcode && reachable(c);
           })) >= send;
}

} // namespace

std::pair<std::string, std::string> judgeRun(const SweepRun& healthy, const SweepRun& run, const std::string& changes,
                                             const JudgedFault& fault)
{
    // An earlier run's file added to holds another run's output under the name this run was
    // given. One left as it was: so too when the run came to the file's open; a run that did
    // not is judged without it.
    const std::string added = earlierFile(run.out, SWEEP_ADDED_TO);
    if (!added.empty())
        return {"added to an earlier run's file instead of starting it anew", added};
    const std::string left = earlierFile(run.out, SWEEP_LEFT_AS_IT_WAS);
    if (!left.empty()) {
        if (!fault.opensBefore.empty() && sentAtLeast(run.commands, fault.opensBefore, fault.opensBeforeSend))
            return {"came to the open of its file and left an earlier run's file as it was", left};
        SweepRun without = run;
        without.out.erase(without.out.find(left), left.size() + 1);
        return judgeRun(healthy, without, changes, fault);
    }
    std::string touched = fault.answer ? fault.answer->touches : "";
    for (size_t at = touched.find("%a"); at != std::string::npos; at = touched.find("%a", at))
        touched.replace(at, 2, fault.adapter);
    const char* touches = touched.c_str();
    const JudgedRun judged{healthy,
                           run,
                           changes,
                           fault,
                           withoutTouched(withoutClosingLines(healthy.out), touches),
                           withoutTouched(withoutClosingLines(run.out), touches)};
    for (const SweepCheck check : CHECKS) {
        Verdict verdict = check(judged);
        if (verdict.first.empty())
            continue;
        // A status the code reads as an answer at one step may be a failure at another (a later
        // send of the same read): a run that holds every rule of a failed read is sound too. Not
        // so for a display-only page: no failure of its read may stop the block or the command,
        // so a run that names one as a failure breaks the rule however it ends.
        if (fault.answer && fault.answer->faults != AnswerFaults::EVERY_FAULT) {
            JudgedFault failed = fault;
            failed.answer = nullptr;
            if (judgeRun(healthy, run, changes, failed).first.empty())
                return {};
        }
        return verdict;
    }
    return {};
}

namespace {

// Changes whose failure is no failure of the command, each with why: no line reports them, and
// their run may end as the healthy one.
struct QuietChange {
    const char* commands;   // the command lines: a regular expression searched in the joined line
    const char* opcode;
    const char* reason;
};
const QuietChange QUIET_CHANGES[] = {
    {"^-AdpFwFlash ", "0x010f0400",
     "the close sent before the download opens ends a download that an earlier run may have left open; with "
     "none open the controller refuses it, which the command rightly passes over"},
};

} // namespace

bool quietChange(const std::string& commandLine, const std::string& opcode)
{
    return std::any_of(std::begin(QUIET_CHANGES), std::end(QUIET_CHANGES), [&](const QuietChange& q) {
        return opcode == q.opcode && std::regex_search(commandLine, std::regex(q.commands));
    });
}

bool madeAfterAll(const std::vector<SweepCommand>& healthy, const SweepRun& run, const std::string& failed)
{
    const std::vector<std::string> healthyChanges = changesMade(healthy);
    const std::vector<std::string> made = changesMade(run.commands);
    const auto at = std::find_if(made.begin(), made.end(), [&](const std::string& c) { return c.rfind(failed.substr(0, failed.rfind(' ')) + " ", 0) == 0; });
    if (at == made.end())
        return false;
    return std::any_of(at + 1, made.end(), [&](const std::string& c) {
        return c == failed || std::find(healthyChanges.begin(), healthyChanges.end(), c) == healthyChanges.end();
    });
}

std::pair<std::string, std::string> judgeChangeRun(const SweepRun& healthy, const SweepRun& run, const SweepCommand& change,
                                                   const std::string& commandLine)
{
    if (madeAfterAll(healthy.commands, run, describeChange(change) + " " + change.outcome) ||
        quietChange(commandLine, change.opcode))
        return {};
    // A line that announces a step before it is sent ("... Please wait...") reports nothing done.
    static const std::regex announcement(".*Please wait\\.\\.\\. *");
    std::map<std::string, int> lost = lineCounts(withoutClosingLines(healthy.out));
    for (auto l = lost.begin(); l != lost.end();)
        l = std::regex_match(l->first, announcement) ? lost.erase(l) : std::next(l);
    const bool healthyShowsLines = !lost.empty();
    for (const auto& shown : lineCounts(withoutClosingLines(run.out)))
        if (lost.count(shown.first) != 0)
            lost[shown.first] -= shown.second;
    const bool allShown = std::none_of(lost.begin(), lost.end(), [](const auto& l) { return l.second > 0; });
    if (allShown && (healthyShowsLines || run.exitCode == healthy.exitCode))
        return {"a change's write failed and every line of the healthy run still shows: a failure reported as success",
                failureLine(run.out, healthy.out)};
    if (run.exitCode == 0)
        return {"a change's write failed, was not made after all, and the run ends with exit 0: a failure reported as "
                "success",
                failureLine(run.out, healthy.out)};
    return {};
}
