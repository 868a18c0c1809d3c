#include "ReadSweep.h"

#include "E2eHarness.h"
#include "ReadSweepReads.h"
#include "TranscriptReaders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Simulator/Firmware/SimFlashImage.h"

const std::vector<SweepFault> SWEEP_FAULTS = {
    {"status 0x03", "0x03"},
    {"status 0x0c", "0x0c"},
    {"ioctl", nullptr},
};

// The statuses the code compares when a read returns them, each with the lines it holds for, the
// lines it may change and what the code takes it for.
const std::vector<SweepAnswer> SWEEP_ANSWERS = {
#include "ReadSweepAnswers.inc"
};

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

bool isStateChange(const SweepCommand& c)
{
    return changesTheController(c.frame, c.opcode, c.direction);
}

// A controller command (frame 5) or a SCSI pass-through (frames 3, 4): what a fault's opcode
// filter reaches. A SATA pass-through (frame 8) is named by nothing a fault can match.
bool reachable(const SweepCommand& c)
{
    return c.frame == "5" || c.frame == "3" || c.frame == "4";
}

// A host named by a description in tests/e2e/data rather than a preset.
bool isDescription(const std::string& host)
{
    return host.size() > 5 && host.compare(host.size() - 5, 5, ".json") == 0;
}

std::string field(const std::string& line, const char* key)
{
    const std::string value = commandLogField(line, key);
    return value == "-" ? std::string() : value;
}

std::vector<SweepCommand> transcriptCommands(const std::string& hostDir)
{
    std::vector<SweepCommand> commands;
    for (const std::string& line : linesOf(readFile(hostDir + "/transcript.log"))) {
        if (line.find(" command ") == std::string::npos)
            continue;
        SweepCommand c;
        c.host = field(line, "host");
        c.frame = field(line, "frame");
        c.opcode = field(line, "opcode");
        c.mbox = field(line, "mbox");
        c.direction = field(line, "dir");
        c.block = field(line, "block");
        for (const char* key : {"status", "ioctl", "rejected"})
            if (c.outcome.empty() && !field(line, key).empty())
                c.outcome = std::string(key) + "=" + field(line, key);
        c.sent = field(line, "sent");
        commands.push_back(c);
    }
    return commands;
}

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

// A change as two runs compare it: a controller command by its mailbox, a SCSI pass-through by
// its CDB (the first mailbox word of a pass-through is the driver's, and differs between runs).
std::string describeChange(const SweepCommand& c)
{
    const bool passThrough = c.frame == "3" || c.frame == "4";
    const bool renumbered = std::any_of(std::begin(RENUMBERED_CHANGES), std::end(RENUMBERED_CHANGES),
                                        [&](const RenumberedChange& r) { return c.opcode == r.opcode; });
    return "host=" + c.host + " opcode=" + c.opcode +
           (passThrough ? " cdb=" + c.block : renumbered ? std::string(" mbox=(renumbered)") : " mbox=" + c.mbox) +
           (c.sent.empty() ? "" : " sent=" + c.sent);
}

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

const char* const FILE_MARK = "==== file ";
const std::string PROGRAM_LOGS[] = {"QuillSAS.log", "Volant.log", "VoDbg.log"};

// Where the files' text starts in a run's output (FILE_MARK at the start of a line); npos: none.
size_t filesStart(const std::string& out)
{
    if (out.rfind(FILE_MARK, 0) == 0)
        return 0;
    const size_t at = out.find(std::string("\n") + FILE_MARK);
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

std::string filesText(const std::map<std::string, std::string>& files, const std::string& fixtureDir)
{
    std::string text;
    for (const auto& file : files) {
        // The console's log holds what the console shows, which is judged already; the
        // application's and the debug log hold the wall clock's time and the code's own notes.
        if (std::find(std::begin(PROGRAM_LOGS), std::end(PROGRAM_LOGS), file.first) != std::end(PROGRAM_LOGS))
            continue;
        if (!fixtureDir.empty() && std::filesystem::exists(fixtureDir + "/" + file.first) &&
            readFile(fixtureDir + "/" + file.first) == file.second)
            continue;
        text += FILE_MARK + file.first + "\n";
        const std::string& bytes = file.second;
        const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
            return c == '\n' || c == '\t' || c == '\r' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        });
        if (plain) {
            text += bytes + (bytes.empty() || bytes.back() == '\n' ? "" : "\n");
            continue;
        }
        static const char* const HEX = "0123456789abcdef";
        for (size_t at = 0; at < bytes.size(); ++at) {
            const auto b = static_cast<unsigned char>(bytes[at]);
            text += std::string(1, HEX[b >> 4]) + HEX[b & 15] + ((at + 1) % 32 == 0 || at + 1 == bytes.size() ? "\n" : "");
        }
    }
    return text;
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

std::vector<SweptRead> sweptReads(const std::vector<SweepCommand>& commands)
{
    std::vector<SweptRead> reads;
    for (const SweepCommand& c : commands) {
        if (!reachable(c) || isStateChange(c))
            continue;
        auto found = std::find_if(reads.begin(), reads.end(),
                                  [&](const SweptRead& r) { return r.host == c.host && r.opcode == c.opcode; });
        if (found == reads.end())
            reads.push_back({c.host, c.opcode, 1});
        else
            ++found->sends;
    }
    return reads;
}

std::vector<std::string> unreachedCommands(const std::vector<SweepCommand>& commands)
{
    std::vector<std::string> unreached;
    for (const SweepCommand& c : commands) {
        const std::string name = "frame=" + c.frame + " opcode=" + c.opcode;
        if (!reachable(c) && std::find(unreached.begin(), unreached.end(), name) == unreached.end())
            unreached.push_back(name);
    }
    return unreached;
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

// Removes a folder this sweep made below /tmp, in process: a run makes two, and a shell for
// each would cost more than the run.
void removeMade(const std::string& dir)
{
    std::error_code ignored;
    if (dir.rfind("/tmp/", 0) == 0)
        std::filesystem::remove_all(dir, ignored);
}

// The wall clock of a sweep's host that does not set its own: every run of a line then shows
// the same time (the all-in-one report prints the host's time), and a time a failed read would
// leave at its default (0, 1970) differs from it.
const unsigned long SWEEP_HOST_TIME = 1781094600;   // Wed Jun 10 2026, 12:30 UTC

// Sets the host's clock when its description leaves it to the real time, and adds the fault
// (a description's "faults" entry, Simulator/README.md) when there is one, as "quillsim fault"
// would, without a program start per run. "" when done.
std::string prepareHost(const std::string& hostDir, const std::string& fault)
{
    const std::string path = hostDir + "/state.json";
    nlohmann::json state = nlohmann::json::parse(readFile(path), nullptr, false);
    if (state.is_discarded())
        return "the host's state.json cannot be read";
    if (state.value("hostTime", 0UL) == 0)
        state["hostTime"] = SWEEP_HOST_TIME;
    if (!fault.empty())
        state["faults"].push_back(nlohmann::json::parse(fault));
    std::ofstream(path) << state.dump(1);
    return "";
}

// The files a line's runs find in their folder, made once per process and copied into each
// (SweepLine::files):
// - "fw.bin": 70000 bytes, a drive-firmware image of whole pieces;
// - "fwimage": fw.rom, a controller firmware image of one 64 KiB block whose component is newer
//   than the default host's firmware and carries its check word;
// - "savedcfg": saved.cfg, the configuration of tests/e2e/data/drives-host.json as -CfgSave writes it;
// - "settings": settings.txt, a manufacturing settings file of two keys with the default host's values;
// - "bbuprops": bbu.txt, battery properties of two keys.
void makeSweepFixture(const std::string& name, const std::string& dir)
{
    if (name == "fw.bin") {
        std::ofstream(dir + "/fw.bin", std::ios::binary) << std::string(70000, '\x5a');
    } else if (name == "fwimage") {
        sim::ImageHeaderSpec app;
        app.signature = 0x30335251;   // "QR30", the default host's check word
        app.tag = "APP ";
        app.version = "4.810.00-0001";
        app.keyValueOffset = sim::IMAGE_NO_KEYS;
        const sim::Bytes image = sim::buildFlashImage(0x10000, {app});
        std::ofstream(dir + "/fw.rom", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    } else if (name == "savedcfg") {
        RunSpec spec;
        spec.args = {"-CfgSave", "-f", "saved.cfg", "-a0"};
        const std::string host = makeSimHostFrom(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/drives-host.json"));
        spec.env = {{"QUILLCLI_SIM_HOST", host}};
        const RunResult r = runProgram(spec);
        std::filesystem::copy_file(r.workDir + "/saved.cfg", dir + "/saved.cfg");
        removeMade(r.workDir);
        removeMade(host.substr(0, host.rfind('/')));
    } else if (name == "settings") {
        // The values the default host holds: a verification finds no difference.
        std::ofstream(dir + "/settings.txt") << "STRIPESIZE=7\nCOERCION=2\n";
    } else if (name == "bbuprops") {
        std::ofstream(dir + "/bbu.txt") << "learnDelayInterval=300\nautoLearnMode=1\n";
    } else {
        ADD_FAILURE() << "no sweep fixture is named " << name;
    }
}

const std::string& fixtureFolder(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, std::string> made;
    std::lock_guard<std::mutex> hold(lock);
    std::string& dir = made[name];
    if (dir.empty()) {
        dir = makeTempDir("quillsweepfiles");
        makeSweepFixture(name, dir);
    }
    return dir;
}

std::string workFolderFor(const SweepLine& line)
{
    const std::string work = makeTempDir("quillsweeprun");
    if (*line.files != '\0')
        std::filesystem::copy(fixtureFolder(line.files), work, std::filesystem::copy_options::recursive);
    return work;
}

} // namespace

SweepRun runSwept(const SweepLine& line, const std::string& fault)
{
    const std::string name = line.host;
    const std::string dir = isDescription(name)
                                ? makeSimHostFrom(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + name))
                                : makeSimHost(name);
    SweepRun run;
    const std::string problem = prepareHost(dir, fault);
    if (!problem.empty()) {
        run.out = problem;
    } else {
        RunSpec spec;
        spec.args = line.args;
        spec.env = {{"QUILLCLI_SIM_HOST", dir}};
        spec.workDir = workFolderFor(line);
        const RunResult r = runProgram(spec);
        removeMade(r.workDir);
        run.out = r.out + r.err + filesText(r.files, *line.files != '\0' ? fixtureFolder(line.files) : "");
        run.exitCode = r.exitCode;
        run.commands = transcriptCommands(dir);
    }
    removeMade(dir.substr(0, dir.rfind('/')));
    return run;
}

namespace {

struct LineRecord {
    std::string line, host;
    size_t runs;
    double seconds;
    std::vector<std::string> unreached;
};

// What the process found; the report is written when the program ends.
class SweepReport {
public:
    ~SweepReport()
    {
        if (!sweepReportWanted() || lines_.empty())
            return;
        std::string path = std::getenv("QUILL_SWEEP_REPORT");
        if (const char* shard = std::getenv("GTEST_SHARD_INDEX"))
            path += std::string(".shard") + shard;
        std::ofstream out(path);
        out << summary() << "\n" << std::string(100, '=') << "\nEvery violation\n\n";
        for (const SweepViolation& v : violations_)
            out << v.text << "\n";
    }

    void add(const SweepViolation& v)
    {
        std::lock_guard<std::mutex> hold(lock_);
        violations_.push_back(v);
    }

    void addLine(const LineRecord& r)
    {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back(r);
    }

private:
    std::string summary() const
    {
        size_t runs = 0;
        double seconds = 0;
        for (const LineRecord& r : lines_) {
            runs += r.runs;
            seconds += r.seconds;
        }
        std::ostringstream s;
        s << "Read sweep: " << lines_.size() << " command lines, " << runs << " runs, " << violations_.size()
          << " violations, " << static_cast<int>(seconds) << " s of runs (one after another)\n\n";
        for (const LineRecord& r : lines_) {
            size_t count = 0;
            for (const SweepViolation& v : violations_)
                count += v.line == r.line && v.host == r.host ? 1 : 0;
            s << r.line << "   (host " << r.host << "): " << r.runs << " runs, " << count << " violations\n";
            for (const std::string& u : r.unreached)
                s << "    not swept (no fault reaches it by opcode): " << u << "\n";
            s << byOpcode(r.line, r.host);
        }
        return s.str();
    }

    // The line's violations by opcode: how many, of which kinds, the faults and sends, a sample.
    std::string byOpcode(const std::string& line, const std::string& host) const
    {
        std::vector<std::string> opcodes;
        for (const SweepViolation& v : violations_)
            if (v.line == line && v.host == host && std::find(opcodes.begin(), opcodes.end(), v.opcode) == opcodes.end())
                opcodes.push_back(v.opcode);
        std::ostringstream s;
        for (const std::string& opcode : opcodes) {
            std::map<std::string, size_t> kinds;
            std::map<std::string, std::string> samples;
            std::map<std::string, std::map<std::string, std::vector<size_t>>> runs;   // kind, fault: sends
            size_t count = 0;
            for (const SweepViolation& v : violations_) {
                if (v.line != line || v.host != host || v.opcode != opcode)
                    continue;
                ++count;
                ++kinds[v.kind];
                if (samples[v.kind].empty())
                    samples[v.kind] = v.sample;
                runs[v.kind][v.fault].push_back(v.n);
            }
            s << "    " << opcode << ": " << count << " runs\n";
            for (const auto& k : kinds) {
                s << "        " << k.second << " x " << k.first << "\n";
                s << "            runs: " << faultsAndSends(runs.at(k.first)) << "\n";
                s << "            e.g.: " << samples.at(k.first).substr(0, 200) << "\n";
            }
        }
        return s.str();
    }

    // "status 0x03 from 1-4, 6; ioctl from 2": the faults and the sends they failed from.
    static std::string faultsAndSends(const std::map<std::string, std::vector<size_t>>& byFault)
    {
        std::string text;
        for (const auto& f : byFault) {
            std::vector<size_t> n = f.second;
            std::sort(n.begin(), n.end());
            text += (text.empty() ? "" : "; ") + f.first + " from ";
            for (size_t i = 0; i < n.size();) {
                size_t j = i;
                while (j + 1 < n.size() && n[j + 1] == n[j] + 1)
                    ++j;
                text += (i ? ", " : "") + std::to_string(n[i]) + (j > i ? "-" + std::to_string(n[j]) : "");
                i = j + 1;
            }
        }
        return text;
    }

    std::mutex lock_;
    std::vector<SweepViolation> violations_;
    std::vector<LineRecord> lines_;
};

SweepReport& report()
{
    static SweepReport r;
    return r;
}

} // namespace

bool sweepReportWanted()
{
    const char* path = std::getenv("QUILL_SWEEP_REPORT");
    return path && *path;
}

void recordSweepViolation(const SweepViolation& v)
{
    report().add(v);
}

void recordSweepLine(const std::string& line, const std::string& host, size_t runs, double seconds,
                     const std::vector<std::string>& unreached)
{
    report().addLine({line, host, runs, seconds, unreached});
}

namespace {

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string ordinal(size_t n)
{
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// One fault of a sweep: a read of one controller failing with one fault kind from its n-th send
// on, or on its n-th send alone (the read answers again on the next send).
struct PlannedFault {
    SweptRead read;
    size_t n;
    SweepFault kind;
    const SweepAnswer* answer;     // a status the code reads as an answer (SWEEP_ANSWERS); null: none
    bool alone = false;            // the n-th send alone ("nth"), else from the n-th on ("from")
};

// The arguments of "quillsim fault HOST ..." for the fault, for the reproduction.
std::vector<std::string> faultArgs(const PlannedFault& f)
{
    std::vector<std::string> args;
    if (f.kind.status)
        args = {"status", f.read.opcode, f.kind.status};
    else
        args = {"ioctl", "--opcode", f.read.opcode};
    args.insert(args.end(), {"--host", f.read.host, f.alone ? "--nth" : "--from", std::to_string(f.n)});
    return args;
}

// The fault as the description's "faults" entry.
std::string faultEntry(const PlannedFault& f)
{
    nlohmann::json fault = {{"type", f.kind.status ? "status" : "ioctl"}, {"opcode", f.read.opcode},
                            {"host", std::stoul(f.read.host)}, {"mode", f.alone ? "nth" : "from"}, {"count", f.n}};
    if (f.kind.status)
        fault["status"] = f.kind.status;
    return fault.dump();
}

// The answer the status `status` of `opcode` stands for on the line; null when it is none.
const SweepAnswer* isAnswer(const std::string& line, const std::string& opcode, const char* status)
{
    for (const SweepAnswer& a : SWEEP_ANSWERS)
        if (status && opcode == a.opcode && std::string(status) == a.status && std::regex_search(line, std::regex(a.args)))
            return &a;
    return nullptr;
}

// Every fault of the sweep over the healthy run's reads: each read, each send, the fault kinds
// of every read and the statuses the code reads as answers of that read, from that send on and
// on that send alone. A fault on the read's last send is one run: the healthy run sends it no
// more, so failing it from there on and failing it alone differ in nothing the run asks.
std::vector<PlannedFault> plannedFaults(const std::string& line, const std::vector<SweepCommand>& healthy)
{
    std::vector<PlannedFault> planned;
    for (const SweptRead& read : sweptReads(healthy))
        for (size_t n = 1; n <= read.sends; ++n)
            for (const bool alone : {false, true}) {
                if (alone && n == read.sends)
                    continue;
                for (const SweepFault& kind : SWEEP_FAULTS)
                    planned.push_back({read, n, kind, isAnswer(line, read.opcode, kind.status), alone});
                for (const SweepAnswer& a : SWEEP_ANSWERS)
                    if (read.opcode == a.opcode && isAnswer(line, read.opcode, a.status) == &a &&
                        std::find_if(SWEEP_FAULTS.begin(), SWEEP_FAULTS.end(), [&](const SweepFault& f) {
                            return f.status && std::string(f.status) == a.status;
                        }) == SWEEP_FAULTS.end())
                        planned.push_back({read, n, {a.meaning, a.status}, &a, alone});
            }
    return planned;
}

// The adapter number of the controller at SCSI host `host`: adapters are numbered in the order
// of their hosts.
std::string adapterOf(const std::vector<SweepCommand>& commands, const std::string& host)
{
    std::set<unsigned long> hosts;
    for (const SweepCommand& c : commands)
        if (!c.host.empty())
            hosts.insert(std::stoul(c.host));
    const auto at = hosts.find(std::stoul(host));
    return std::to_string(at == hosts.end() ? 0 : std::distance(hosts.begin(), at));
}

// The opcode of the change of the healthy run after which the fault's failed send is the read's
// first send; "" when none (SWEEP_OWN_EXITS' steps).
std::string stepAfter(const std::vector<SweepCommand>& healthy, const PlannedFault& f)
{
    std::string change;
    bool firstSince = false;
    size_t seen = 0;
    for (const SweepCommand& c : healthy) {
        if (isStateChange(c)) {
            change = c.opcode;
            firstSince = true;
            continue;
        }
        if (c.opcode != f.read.opcode || c.host != f.read.host || !reachable(c))
            continue;
        if (++seen == f.n)
            return firstSince ? change : std::string();
        firstSince = false;
    }
    return "";
}

// Whether the fault fired where it was set: the run is the healthy one up to that send, so the
// n-th send of the read to its controller must have failed as the fault says.
bool fired(const SweepRun& run, const PlannedFault& f)
{
    size_t seen = 0;
    for (const SweepCommand& c : run.commands) {
        if (c.opcode != f.read.opcode || c.host != f.read.host || !reachable(c) || ++seen < f.n)
            continue;
        return f.kind.status ? c.outcome == std::string("status=") + f.kind.status : c.outcome.rfind("ioctl=", 0) == 0;
    }
    return false;
}

std::string reproduction(const SweepLine& line, const std::vector<std::string>& fault)
{
    const std::string name = line.host;
    return "    quillsim create H " + (isDescription(name) ? "--from tests/e2e/data/" + name : "--preset " + name) +
           " && quillsim fault H " + joined(fault) + " && QUILLCLI_SIM_HOST=H QuillCliSim " + joined(line.args) + "\n";
}

// The sample of a diff: the first line the run shows that the healthy one does not, else the
// first it lost.
std::string sampleOf(const std::vector<std::string>& diff)
{
    auto added = std::find_if(diff.begin(), diff.end(), [](const std::string& l) { return l[0] == '+' && l.size() > 2; });
    return added != diff.end() ? *added : diff.empty() ? std::string() : diff.front();
}

} // namespace

namespace {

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

std::map<std::string, int> lineCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    for (const std::string& line : linesOf(text))
        if (line.find_first_not_of(" \r\t") != std::string::npos)
            ++counts[line];
    return counts;
}

} // namespace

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
// status, unless the line gives that read's failure (at that step) a code of its own. An answer
// is no failure: its run ends as the healthy run, or as its entry says.
Verdict checkExit(const JudgedRun& j)
{
    if (j.fault.answer) {
        const int expected = j.fault.answer->exitCode == SAME_EXIT ? j.healthy.exitCode : j.fault.answer->exitCode;
        if (j.run.exitCode == expected)
            return {};
        return {"an answer's run ends with exit " + std::to_string(j.run.exitCode) + ", not " + std::to_string(expected),
                failureLine(j.run.out, j.healthy.out)};
    }
    if (j.run.exitCode == j.healthy.exitCode || j.run.exitCode == 0)
        return {};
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

} // namespace

std::pair<std::string, std::string> judgeRun(const SweepRun& healthy, const SweepRun& run, const std::string& changes,
                                             const JudgedFault& fault)
{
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
        // send of the same read): a run that holds every rule of a failed read is sound too.
        if (fault.answer) {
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

// A violation of the line: a GoogleTest failure (false: the line's sweep stops there), or with
// QUILL_SWEEP_REPORT one more entry of the report.
bool noteViolation(SweepViolation v, const std::string& what, const SweepRun& healthy, const SweepRun& run,
                   const std::string& changes, const SweepLine& line, const std::vector<std::string>& args)
{
    char exits[64];
    snprintf(exits, sizeof exits, "exit code 0x%02x (healthy run: 0x%02x)", run.exitCode, healthy.exitCode);
    v.text = "---- " + v.line + "   (host " + line.host + ")\n" + what + ": " + v.kind + "\n" + exits +
             "\ndiff (- healthy run, + this run):\n" + shortDiff(healthy.out, run.out) +
             (changes.empty() ? "" : "changes the healthy run does not send:\n" + changes) + "to reproduce:\n" +
             reproduction(line, args);
    if (!sweepReportWanted()) {
        ADD_FAILURE() << v.text << "(set QUILL_SWEEP_REPORT=/path to write every violation)";
        return false;
    }
    recordSweepViolation(v);
    return true;
}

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

bool quietChange(const std::string& commandLine, const std::string& opcode)
{
    return std::any_of(std::begin(QUIET_CHANGES), std::end(QUIET_CHANGES), [&](const QuietChange& q) {
        return opcode == q.opcode && std::regex_search(commandLine, std::regex(q.commands));
    });
}

// Whether a run whose change `failed` (of the healthy run's, with its outcome) failed made it
// after all: it sent it again and it took, or it sent, after the failure, a change that the
// healthy run does not send (the same work done another way: a firmware image sent whole after
// a piece failed).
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

// The healthy run's changes, each with the lines that report it: the line runs once for each
// change with that change's write failing (status 0x03 on that send alone). A run whose write
// failed, that did not make the change after all and that still shows every line of the healthy
// run (or, when the healthy run shows none, ends as it does; a line that announces a step before
// it is sent reports nothing) reports a failure as success: a
// violation, unless the change is one whose failure is no failure (QUIET_CHANGES). `runs` and
// `violations` count on.
std::vector<ChangeReport> changeReports(const SweepLine& line, const SweepRun& healthy, size_t* runs, size_t* violations,
                                        bool* stop)
{
    std::vector<ChangeReport> reports;
    std::vector<std::map<std::string, int>> vanished;
    const std::string healthyShown = withoutClosingLines(healthy.out);
    // A line that announces a step before it is sent ("... Please wait...") reports nothing done.
    static const std::regex announcement(".*Please wait\\.\\.\\. *");
    std::map<std::string, int> reported = lineCounts(healthyShown);
    for (auto l = reported.begin(); l != reported.end();)
        l = std::regex_match(l->first, announcement) ? reported.erase(l) : std::next(l);
    const bool healthyShowsLines = !reported.empty();
    std::map<std::string, size_t> sends;   // host and opcode: sends so far
    for (const SweepCommand& c : healthy.commands) {
        if (!reachable(c))
            continue;
        const size_t n = ++sends[c.host + " " + c.opcode];
        if (!isStateChange(c))
            continue;
        const std::string change = describeChange(c) + " " + c.outcome;
        reports.push_back({change, {}});
        const std::vector<std::string> args = {"status", c.opcode, "0x03", "--host", c.host, "--nth", std::to_string(n)};
        const nlohmann::json fault = {{"type", "status"}, {"opcode", c.opcode}, {"status", "0x03"},
                                      {"host", std::stoul(c.host)}, {"mode", "nth"}, {"count", n}};
        const SweepRun run = runSwept(line, fault.dump());
        ++*runs;
        PlannedFault planned{{c.host, c.opcode, n}, n, {"status 0x03", "0x03"}, nullptr, true};
        EXPECT_TRUE(fired(run, planned)) << "the fault " << joined(args) << " did not fire in " << joined(line.args)
                                         << " on " << line.host << ": the sweep is broken\n" << run.out;
        const std::string runShown = withoutClosingLines(run.out);
        const bool made = madeAfterAll(healthy.commands, run, change);
        vanished.push_back(made ? std::map<std::string, int>() : reportLines(healthyShown, runShown));
        std::map<std::string, int> lost = reported;
        for (const auto& shown : lineCounts(runShown))
            if (lost.count(shown.first) != 0)
                lost[shown.first] -= shown.second;
        const bool allShown = std::none_of(lost.begin(), lost.end(), [](const auto& l) { return l.second > 0; });
        if (made || !allShown || (!healthyShowsLines && run.exitCode != healthy.exitCode) ||
            quietChange(joined(line.args), c.opcode) || *stop)
            continue;
        ++*violations;
        SweepViolation v;
        v.line = joined(line.args);
        v.host = line.host;
        v.opcode = c.opcode + " (host " + c.host + ", a change)";
        v.n = n;
        v.fault = "status 0x03 on that send alone";
        v.kind = "a change's write failed and every line of the healthy run still shows: a failure reported as success";
        v.sample = failureLine(run.out, healthy.out);
        *stop = !noteViolation(v, "change " + c.opcode + " of SCSI host " + c.host + " failing on its " + ordinal(n) +
                                      " send alone, status 0x03", healthy, run, "", line, args);
    }
    // A line that also goes when a later change fails is the rest of the walk, not this change's.
    for (size_t k = 0; k < reports.size(); ++k)
        for (const auto& l : vanished[k]) {
            int later = 0;
            for (size_t j = k + 1; j < reports.size(); ++j)
                later = std::max(later, vanished[j].count(l.first) ? vanished[j].at(l.first) : 0);
            if (l.second > later)
                reports[k].lines[l.first] = l.second - later;
        }
    return reports;
}

} // namespace

void sweep(const SweepLine& line)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string text = joined(line.args);
    const SweepRun healthy = runSwept(line, "");
    ASSERT_EQ(healthy.exitCode, line.healthyExit) << text << " on " << line.host << " on a healthy host:\n" << healthy.out;
    const SweepRun again = runSwept(line, "");
    ASSERT_EQ(again.out, healthy.out) << text << " on " << line.host << " must show the same twice:\n"
                                      << shortDiff(healthy.out, again.out);
    size_t runs = 2, violations = 0;
    bool stop = false;
    const std::vector<ChangeReport> reports = changeReports(line, healthy, &runs, &violations, &stop);
    for (const PlannedFault& fault : plannedFaults(text, healthy.commands)) {
        if (stop)
            break;
        const SweepRun run = runSwept(line, faultEntry(fault));
        ++runs;
        const std::vector<std::string> args = faultArgs(fault);
        ASSERT_TRUE(fired(run, fault)) << "the fault " << joined(args) << " did not fire in " << text << " on "
                                       << line.host << ": the sweep is broken\n" << run.out;
        const std::string changes = unexpectedChanges(healthy.commands, run.commands);
        JudgedFault judged;
        judged.opcode = fault.read.opcode;
        judged.status = fault.kind.status;
        judged.answer = fault.answer;
        judged.line = line.name;
        judged.args = text;
        judged.stepAfter = stepAfter(healthy.commands, fault);
        judged.reports = &reports;
        judged.adapter = adapterOf(healthy.commands, fault.read.host);
        const auto verdict = judgeRun(healthy, run, changes, judged);
        if (verdict.first.empty())
            continue;
        ++violations;
        SweepViolation v;
        v.line = text;
        v.host = line.host;
        v.opcode = fault.read.opcode + " (host " + fault.read.host + ")";
        v.n = fault.n;
        v.fault = std::string(fault.kind.name) + (fault.alone ? " alone" : "");
        v.kind = verdict.first;
        v.sample = verdict.second;
        stop = !noteViolation(v,
                              "read " + fault.read.opcode + " of SCSI host " + fault.read.host + " failing " +
                                  (fault.alone ? "on its " + ordinal(fault.n) + " send alone" : "from its " + ordinal(fault.n) + " send") +
                                  " (of " + std::to_string(fault.read.sends) + "), " + fault.kind.name,
                              healthy, run, changes, line, args);
    }
    if (stop)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    recordSweepLine(text, line.host, runs, seconds, unreachedCommands(healthy.commands));
    printf("[ sweep    ] %s (host %s): %zu runs in %.1f s, %zu violations\n", text.c_str(), line.host, runs, seconds,
           violations);
    EXPECT_EQ(violations, 0u) << text << " on " << line.host << ": every violation is in "
                              << std::getenv("QUILL_SWEEP_REPORT");
}
