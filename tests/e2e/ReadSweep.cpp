// The sweep of one command line: its healthy run, each change of it failing once (the lines that
// report the change), then every read failing in turn (the faults planned from the healthy run's
// reads); each run judged (ReadSweepJudge.cpp) and each violation reported.
#include "ReadSweep.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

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

namespace {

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

// The answer the status `status` of `opcode` (null: a failed ioctl) stands for on the line; null
// when it is none. An answer for every fault takes any status and the failed ioctl too.
const SweepAnswer* isAnswer(const std::string& line, const std::string& opcode, const char* status)
{
    for (const SweepAnswer& a : SWEEP_ANSWERS)
        if (opcode == a.opcode &&
            (a.faults == AnswerFaults::EVERY_FAULT || (status && std::string(status) == a.status)) &&
            std::regex_search(line, std::regex(a.args)))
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

// The healthy run's changes, each with the lines that report it: the line runs once for each
// change with that change's write failing (status 0x03 on that send alone), and each such run is
// judged (judgeChangeRun). `runs` and `violations` count on.
std::vector<ChangeReport> changeReports(const SweepLine& line, const SweepRun& healthy, size_t* runs, size_t* violations,
                                        bool* stop)
{
    std::vector<ChangeReport> reports;
    std::vector<std::map<std::string, int>> vanished;
    const std::string healthyShown = withoutClosingLines(healthy.out);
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
        const bool made = madeAfterAll(healthy.commands, run, change);
        vanished.push_back(made ? std::map<std::string, int>() : reportLines(healthyShown, withoutClosingLines(run.out)));
        const auto verdict = judgeChangeRun(healthy, run, c, joined(line.args));
        if (verdict.first.empty() || *stop)
            continue;
        ++*violations;
        SweepViolation v;
        v.line = joined(line.args);
        v.host = line.host;
        v.opcode = c.opcode + " (host " + c.host + ", a change)";
        v.n = n;
        v.fault = "status 0x03 on that send alone";
        v.kind = verdict.first;
        v.sample = verdict.second;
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
    // A line with an earlier run's file tests its runs only when its healthy run starts the file anew.
    ASSERT_EQ(healthy.out.find(SWEEP_LEFT_AS_IT_WAS), std::string::npos)
        << text << " on " << line.host << " leaves the earlier run's file of its folder as it was:\n" << healthy.out;
    ASSERT_EQ(healthy.out.find(SWEEP_ADDED_TO), std::string::npos)
        << text << " on " << line.host << " adds to the earlier run's file of its folder:\n" << healthy.out;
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
        judged.opensBefore = line.opensBefore;
        judged.opensBeforeSend = line.opensBeforeSend;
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
