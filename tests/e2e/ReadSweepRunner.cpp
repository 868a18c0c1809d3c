// The runner of the read sweep: runs a command line on a fresh simulated host, with one fault
// added to its description or none, and reads back what the run did: its console, the files it
// wrote, and the firmware commands of the host's transcript.
#include "ReadSweep.h"

#include "E2eHarness.h"
#include "TranscriptReaders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Simulator/Firmware/SimFlashImage.h"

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

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

namespace {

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

const std::string PROGRAM_LOGS[] = {"QuillSAS.log", "Volant.log", "VoDbg.log"};

// A fixture that is an earlier run's output file: "stale-" and the file's name.
const char* const STALE_FIXTURE = "stale-";

} // namespace

std::string filesText(const std::map<std::string, std::string>& files, const std::string& fixtureDir,
                      const std::string& stale)
{
    std::string text;
    for (const auto& file : files) {
        // The console's log holds what the console shows, which is judged already; the
        // application's and the debug log hold the wall clock's time and the code's own notes.
        if (std::find(std::begin(PROGRAM_LOGS), std::end(PROGRAM_LOGS), file.first) != std::end(PROGRAM_LOGS))
            continue;
        if (!fixtureDir.empty() && std::filesystem::exists(fixtureDir + "/" + file.first) &&
            readFile(fixtureDir + "/" + file.first) == file.second) {
            if (file.first == stale)
                text += SWEEP_FILE_MARK + file.first + SWEEP_LEFT_AS_IT_WAS + "\n";
            continue;
        }
        if (file.first == stale && file.second.rfind(readFile(fixtureDir + "/" + stale), 0) == 0)
            text += SWEEP_FILE_MARK + file.first + SWEEP_ADDED_TO + "\n";
        text += SWEEP_FILE_MARK + file.first + "\n";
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
// - "bbuprops": bbu.txt, battery properties of two keys;
// - "stale-NAME": NAME, an earlier run's output file, two lines of text no run writes (a run that
//   adds to it shows them; bytes appended to them are not text, and show in hex).
void makeSweepFixture(const std::string& name, const std::string& dir)
{
    if (name.rfind(STALE_FIXTURE, 0) == 0) {
        const std::string file = name.substr(std::strlen(STALE_FIXTURE));
        std::ofstream(dir + "/" + file, std::ios::binary)
            << "An earlier run's " << file << ", not this run's.\nThis run starts it anew or leaves it alone.\n";
    } else if (name == "fw.bin") {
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
        const std::string files = line.files;
        const std::string stale = files.rfind(STALE_FIXTURE, 0) == 0 ? files.substr(std::strlen(STALE_FIXTURE)) : "";
        run.out = r.out + r.err + filesText(r.files, files.empty() ? "" : fixtureFolder(files), stale);
        run.exitCode = r.exitCode;
        run.commands = transcriptCommands(dir);
    }
    removeMade(dir.substr(0, dir.rfind('/')));
    return run;
}

std::string reproduction(const SweepLine& line, const std::vector<std::string>& fault)
{
    const std::string name = line.host;
    return "    quillsim create H " + (isDescription(name) ? "--from tests/e2e/data/" + name : "--preset " + name) +
           " && quillsim fault H " + joined(fault) + " && QUILLCLI_SIM_HOST=H QuillCliSim " + joined(line.args) + "\n";
}
