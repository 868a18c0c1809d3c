#include "ReadSweep.h"

#include "E2eHarness.h"
#include "ReadFailureE2e.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

const std::vector<SweepFault> SWEEP_FAULTS = {
    {"status 0x03", "0x03"},
    {"status 0x0c", "0x0c"},
    {"ioctl", nullptr},
};

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool isStateChange(const std::string& opcode)
{
    return std::find(STATE_CHANGES.begin(), STATE_CHANGES.end(), opcode) != STATE_CHANGES.end();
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
        for (const char* key : {"status", "ioctl", "rejected"})
            if (c.outcome.empty() && !field(line, key).empty())
                c.outcome = std::string(key) + "=" + field(line, key);
        c.sent = field(line, "sent");
        commands.push_back(c);
    }
    return commands;
}

std::string describeChange(const SweepCommand& c)
{
    return "host=" + c.host + " opcode=" + c.opcode + " mbox=" + c.mbox + (c.sent.empty() ? "" : " sent=" + c.sent);
}

// Where the data of `change` differs from that of the healthy run's first change with its host,
// opcode and mailbox, byte by byte (at most eight); empty when the healthy run sent none.
std::string dataDifference(const std::vector<SweepCommand>& healthy, const SweepCommand& change)
{
    for (const SweepCommand& h : healthy) {
        if (h.host != change.host || h.opcode != change.opcode || h.mbox != change.mbox)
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

std::string failureLine(const std::string& out, const std::string& healthy)
{
    // The word, then no " :" on the rest of the line.
    static const std::regex failure(
        "(\\b(Failed|failed|FAILED)\\b|Unable to|unable to|could not|can not|Cannot |not possible|ERROR:|"
        "Error Occured|Error reading|Error clearing|Error writing)(?!.* :)");
    std::map<std::string, int> seen;
    for (const std::string& line : linesOf(healthy))
        ++seen[line];
    for (const std::string& line : linesOf(out)) {
        if (seen[line]-- > 0)
            continue;
        if (std::regex_search(line, failure))
            return line;
    }
    return std::string();
}

std::vector<std::string> diffLines(const std::string& from, const std::string& to)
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
            ++i;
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

std::vector<std::pair<std::string, size_t>> sweptReads(const std::vector<SweepCommand>& commands)
{
    std::vector<std::pair<std::string, size_t>> reads;
    for (const SweepCommand& c : commands) {
        if (!reachable(c) || isStateChange(c.opcode))
            continue;
        auto found = std::find_if(reads.begin(), reads.end(), [&](const auto& r) { return r.first == c.opcode; });
        if (found == reads.end())
            reads.emplace_back(c.opcode, 1);
        else
            ++found->second;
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
        if (isStateChange(c.opcode))
            expected.push_back(describeChange(c));
    size_t next = 0;
    std::string unexpected;
    for (const SweepCommand& c : faulted) {
        if (!isStateChange(c.opcode))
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

// Adds the fault of "quillsim fault HOST ARGS" (status OPCODE STATUS | ioctl --opcode OPCODE,
// then --from N) to the host's description as that command would, without a program start per
// run: the description's "faults" entry (Simulator/README.md) is written directly. "" when done.
std::string addFault(const std::string& hostDir, const std::vector<std::string>& args)
{
    nlohmann::json fault = {{"type", args.at(0)}, {"mode", "from"}, {"count", std::stoul(args.back())}};
    if (args.at(0) == "status") {
        fault["opcode"] = args.at(1);
        fault["status"] = args.at(2);
    } else {
        fault["opcode"] = args.at(2);
    }
    const std::string path = hostDir + "/state.json";
    nlohmann::json state = nlohmann::json::parse(readFile(path), nullptr, false);
    if (state.is_discarded())
        return "the host's state.json cannot be read";
    state["faults"].push_back(fault);
    std::ofstream(path) << state.dump(1);
    return "";
}

} // namespace

SweepRun runSwept(const SweepLine& line, const std::vector<std::string>& faultArgs)
{
    const std::string name = line.host;
    const std::string dir = isDescription(name)
                                ? makeSimHostFrom(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + name))
                                : makeSimHost(name);
    SweepRun run;
    const std::string problem = faultArgs.empty() ? std::string() : addFault(dir, faultArgs);
    if (!problem.empty()) {
        run.out = problem;
    } else {
        RunSpec spec;
        spec.args = line.args;
        spec.env = {{"QUILLCLI_SIM_HOST", dir}};
        const RunResult r = runProgram(spec);
        removeMade(r.workDir);
        run.out = r.out + r.err;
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

// The arguments of "quillsim fault HOST ..." that fail `opcode` from its n-th send on.
std::vector<std::string> faultArgs(const SweepFault& fault, const std::string& opcode, size_t n)
{
    std::vector<std::string> args;
    if (fault.status)
        args = {"status", opcode, fault.status};
    else
        args = {"ioctl", "--opcode", opcode};
    args.insert(args.end(), {"--from", std::to_string(n)});
    return args;
}

// Whether the n-th send of `opcode` in the run failed as the fault says: the run is the
// healthy one up to that send, so the fault must have fired there.
bool fired(const SweepRun& run, const std::string& opcode, size_t n, const SweepFault& fault)
{
    size_t seen = 0;
    for (const SweepCommand& c : run.commands) {
        if (c.opcode != opcode || !reachable(c) || ++seen < n)
            continue;
        return fault.status ? c.outcome == std::string("status=") + fault.status : c.outcome.rfind("ioctl=", 0) == 0;
    }
    return false;
}

const KeptBehaviour* keptFor(const std::vector<KeptBehaviour>& kept, const std::string& line, const std::string& opcode,
                             const SweepRun& healthy, const SweepRun& run)
{
    for (const KeptBehaviour& k : kept)
        if (line.find(k.args) != std::string::npos && (!k.opcode || opcode == k.opcode) && k.holds(healthy, run))
            return &k;
    return nullptr;
}

// What is wrong with the run, in a few words, and one line of it; both empty when the run
// holds.
std::pair<std::string, std::string> judged(const SweepRun& healthy, const SweepRun& run, const std::string& changes,
                                           bool kept)
{
    if (!changes.empty())
        return {"sends a change the healthy run does not send", changes.substr(changes.find_first_not_of(' '))};
    if ((run.out == healthy.out && run.exitCode == healthy.exitCode) || kept)
        return {};
    if (run.exitCode != 0 && !failureLine(run.out, healthy.out).empty())
        return {};
    const std::vector<std::string> lines = diffLines(healthy.out, run.out);
    // The sample: the first line the run shows that the healthy one does not, else the first it lost.
    auto added = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '+' && l.size() > 2; });
    const std::string diff = added != lines.end() ? *added : lines.empty() ? std::string() : lines.front();
    if (run.exitCode == 0)
        return {"ends 0 with other output: a failed read shown as content", diff};
    const bool described = run.out.find("FW error description") != std::string::npos;
    return {std::string("ends non-zero and no line names a failure") +
                (described ? " (only the entry point's \"FW error description\")" : ""),
            diff};
}

std::string reproduction(const SweepLine& line, const std::vector<std::string>& fault)
{
    const std::string name = line.host;
    return "    quillsim create H " + (isDescription(name) ? "--from tests/e2e/data/" + name : "--preset " + name) +
           " && quillsim fault H " + joined(fault) + " && QUILLCLI_SIM_HOST=H QuillCliSim " + joined(line.args) + "\n";
}

} // namespace

void sweep(const SweepLine& line, const std::vector<KeptBehaviour>& kept)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string text = joined(line.args);
    const SweepRun healthy = runSwept(line, {});
    ASSERT_EQ(healthy.exitCode, 0) << text << " on " << line.host << " must end 0 on a healthy host:\n" << healthy.out;
    const SweepRun again = runSwept(line, {});
    ASSERT_EQ(again.out, healthy.out) << text << " on " << line.host << " must show the same twice:\n"
                                      << shortDiff(healthy.out, again.out);
    size_t runs = 2, violations = 0;
    for (const auto& read : sweptReads(healthy.commands))
        for (size_t n = 1; n <= read.second; ++n)
            for (const SweepFault& fault : SWEEP_FAULTS) {
                const std::vector<std::string> args = faultArgs(fault, read.first, n);
                const SweepRun run = runSwept(line, args);
                ++runs;
                ASSERT_TRUE(fired(run, read.first, n, fault))
                    << "the fault " << joined(args) << " did not fire in " << text << " on " << line.host
                    << ": the sweep is broken\n" << run.out;
                const std::string changes = unexpectedChanges(healthy.commands, run.commands);
                const bool isKept = keptFor(kept, text, read.first, healthy, run) != nullptr;
                const auto verdict = judged(healthy, run, changes, isKept);
                if (verdict.first.empty())
                    continue;
                ++violations;
                SweepViolation v;
                v.line = text;
                v.host = line.host;
                v.opcode = read.first;
                v.n = n;
                v.fault = fault.name;
                v.kind = verdict.first;
                v.sample = verdict.second;
                char exits[64];
                snprintf(exits, sizeof exits, "exit code 0x%02x (healthy run: 0x%02x)", run.exitCode, healthy.exitCode);
                v.text = "---- " + text + "   (host " + line.host + ")\nread " + read.first + " failing from its " +
                         ordinal(n) + " send (of " + std::to_string(read.second) + "), " + fault.name + ": " +
                         v.kind + "\n" + exits + "\ndiff (- healthy run, + this run):\n" +
                         shortDiff(healthy.out, run.out) +
                         (changes.empty() ? "" : "changes the healthy run does not send:\n" + changes) +
                         "to reproduce:\n" + reproduction(line, args);
                if (!sweepReportWanted()) {
                    ADD_FAILURE() << v.text << "(set QUILL_SWEEP_REPORT=/path to write every violation)";
                    return;
                }
                recordSweepViolation(v);
            }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    recordSweepLine(text, line.host, runs, seconds, unreachedCommands(healthy.commands));
    printf("[ sweep    ] %s (host %s): %zu runs in %.1f s, %zu violations\n", text.c_str(), line.host, runs, seconds,
           violations);
    EXPECT_EQ(violations, 0u) << text << " on " << line.host << ": every violation is in "
                              << std::getenv("QUILL_SWEEP_REPORT");
}
