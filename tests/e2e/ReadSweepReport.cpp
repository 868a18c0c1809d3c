// The read sweep's report (QUILL_SWEEP_REPORT): every violation of the process's lines, with a
// summary by command line and opcode first, written when the program ends.
#include "ReadSweep.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace {

// One swept command line on one host: the number of runs made, their summed seconds, and the
// commands no fault's opcode reaches, which the summary lists as not swept.
struct LineRecord {
    std::string line, host;
    size_t runs;
    double seconds;
    std::vector<std::string> unreached;
};

// What the process found; the report is written when the program ends.
class SweepReport {
public:
    // The report lives in a function-local static, so this destructor runs at program exit and
    // writes the file then. Nothing is written when QUILL_SWEEP_REPORT is unset or empty, or when
    // no command line was recorded, even if violations were. Under gtest sharding each shard
    // appends ".shardN" to the path, so the shards write to separate files.
    ~SweepReport()
    {
        if (!sweepReportWanted() || lines_.empty())
            return;
        std::string path = std::getenv("QUILL_SWEEP_REPORT");
        if (const char* shard = std::getenv("GTEST_SHARD_INDEX"))
            path += std::string(".shard") + shard;
        std::ofstream out(path);
        // The summary comes first, then a rule of 100 '=' characters, then each violation's text
        // in the order it was recorded.
        out << summary() << "\n" << std::string(100, '=') << "\nEvery violation\n\n";
        for (const SweepViolation& v : violations_)
            out << v.text << "\n";
    }

    // Both recorders take lock_ before appending, so callers on different threads do not race on
    // the vectors.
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
    // Runs and seconds are summed over every line, and the seconds are cut to a whole number. Each
    // line then gets its own violation count, its unreached commands and its opcode breakdown.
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
            // A violation belongs to a record only when both the line and the host match, so the
            // same command line swept on two hosts is counted twice, once per host.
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
                // The first non-empty sample of a kind is kept. A violation with an empty sample
                // leaves the slot open for a later one.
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

// Built on first use and destroyed at exit, and its destructor writes the file. Every recorder in
// the process shares this one instance.
SweepReport& report()
{
    static SweepReport r;
    return r;
}

} // namespace

// True only when the variable is set and not empty, which is the same test the destructor applies
// before writing.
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
