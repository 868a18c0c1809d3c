// What the end-to-end tests of firmware reads that fail share: the lines that name the read
// that failed, the opcodes that change the controller, and one row type with its runner: a host
// made from a preset or from a description of tests/e2e/data, its controllers edited and faults
// added, a command line run on it, and what the run must leave.
#ifndef READFAILUREE2E_H
#define READFAILUREE2E_H

#include "DrivesHostTexts.h"
#include "E2eHarness.h"
#include "FirmwareCaseE2e.h"
#include "TranscriptReaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The configuration that lists the virtual drives could not be read.
inline const std::string VD_LIST_FAILED = "Failed to get Virtual Drive list\n";

// A drive's information could not be read.
inline const std::string PD_INFO_FAILED = "Adapter #0: Failed to Perform get PD info Operation.\n";

// What a command line with one comma ("-a0,1", "-L0,2") prints before the command's own output.
inline const std::string ONE_COMMA_BLANK_OUT = "," + BLANK_OUT;

// The allowed-operations word of a drive or a virtual drive could not be read (adapter 0).
inline const std::string ALLOWED_OPS_UNREADABLE = "Adapter #0: Failed to Perform get allowed operations Operation.\n";

// The drive at enclosure 252, `slot`, could not be read (its information or the drive list).
inline std::string driveUnreadable(int adapter, int slot)
{
    return "Adapter " + std::to_string(adapter) + ": Failed to Get Drive Information on Device(Encl-252 Slot-" +
           std::to_string(slot) + ")\n";
}

// The information of virtual drive `target` could not be read.
inline std::string vdDataUnreadable(int adapter, int target)
{
    return "Failed to get VD data on Adapter " + std::to_string(adapter) + ", VD " + std::to_string(target) + "\n";
}


// A line of ReadFailureRow::changes: the command with `opcode` sent to SCSI host `host` (2 for
// adapter 0, 3 for adapter 1), the first word of its mailbox and its status.
inline std::string change(unsigned host, const char* opcode, const char* mailbox, const char* status = "0x00")
{
    return "host=" + std::to_string(host) + " opcode=" + opcode + " mbox=" + mailbox + " status=" + status;
}

// The commands of the host's log with one of `opcodes`, in the order sent, as
// loggedFirmwareCommands gives them.
inline Lines loggedWithOpcodes(const std::string& hostDir, const Lines& opcodes)
{
    Lines kept;
    for (const std::string& line : loggedFirmwareCommands(hostDir))
        for (const std::string& opcode : opcodes)
            if (line.find(" opcode=" + opcode + " ") != std::string::npos)
                kept.push_back(line);
    return kept;
}

// One run of a command on a host whose reads fail.
struct ReadFailureRow {
    const char* what;
    const char* host;            // a quillsim preset, or a description in tests/e2e/data ending in .json
    nlohmann::json edit;         // merged into every controller of the host; null: none
    std::vector<Lines> faults;   // each the arguments of one "quillsim fault HOST ..."
    Lines args;                  // the command line
    int exitStatus;
    std::string out;             // the whole console output
    Lines changes;               // the changes (changesTheController) and `watched` the host logged, in
                                 // order, each as change() writes it
    Lines watched = {};          // opcodes of reads the row pins too (that a walk stops, which fails)
};

// Runs on hosts made for each row; every folder made is removed after the test.
class ReadFailureE2e : public DrivesHostE2e {
protected:
    // A change to a description's controller.
    typedef std::function<void(nlohmann::json&)> Edit;

    // The edit that merges `patch` into a controller; none for a null or empty patch.
    static Edit merged(const nlohmann::json& patch)
    {
        if (patch.is_null() || patch.empty())
            return nullptr;
        return [patch](nlohmann::json& controller) { controller.merge_patch(patch); };
    }

    // A host made from `name`, a quillsim preset or a description in tests/e2e/data (a name
    // ending in .json), each of its controllers changed by `edit` when there is one, with
    // `faults` (each the arguments of one "quillsim fault HOST ...") added.
    std::string hostNamed(const std::string& name, const Edit& edit, const std::vector<Lines>& faults)
    {
        const bool described = name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
        std::string dir;
        if (!described && !edit) {
            dir = makeSimHost(name);
        } else {
            nlohmann::json description;
            if (described) {
                const std::string path = std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + name;
                description = nlohmann::json::parse(readFile(path));
            } else {
                // The host is made again from the edited description, so that what it shows
                // outside the firmware (its PCI locations, files) follows the edit too.
                const std::string preset = makeSimHost(name);
                cleanup.push_back(preset.substr(0, preset.rfind('/')));
                description = nlohmann::json::parse(readFile(preset + "/state.json"));
            }
            if (edit)
                for (nlohmann::json& controller : description["controllers"])
                    edit(controller);
            dir = makeSimHostFrom(description.dump(2));
        }
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        for (const Lines& fault : faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        return dir;
    }

    // The controller commands of the host's log that change the controller
    // (changesTheController) or have an opcode of `watched`, in the order sent, each as change()
    // writes it.
    static Lines changesLogged(const std::string& hostDir, const Lines& watched)
    {
        Lines out;
        std::istringstream log(readFile(hostDir + "/commands.log"));
        std::string line;
        while (std::getline(log, line)) {
            const std::string opcode = commandLogField(line, "opcode");
            const std::string frame = commandLogField(line, "frame");
            bool kept = frame == "5" && changesTheController(frame, opcode, "");
            for (const std::string& op : watched)
                kept = kept || op == opcode;
            if (!kept)
                continue;
            const std::string mailbox = commandLogField(line, "mbox");
            out.push_back("host=" + commandLogField(line, "host") + " opcode=" + opcode +
                          " mbox=" + mailbox.substr(0, mailbox.find(',')) + " " + outcomeOf(line));
        }
        return out;
    }

    // Each row's command run on its host, in a fresh work folder that holds a drive-firmware
    // image fw.bin; the exit status, the whole output and the changes sent as the row says.
    void expectRows(const std::vector<ReadFailureRow>& rows)
    {
        for (const ReadFailureRow& row : rows) {
            SCOPED_TRACE(row.what);
            const std::string dir = hostNamed(row.host, merged(row.edit), row.faults);
            const std::string work = makeTempDir("quillreadfail");   // removed after the test (run records it)
            std::ofstream(work + "/fw.bin", std::ios::binary) << std::string(70000, '\x5a');
            const RunResult r = run(dir, row.args, work);
            EXPECT_EQ(r.exitCode, row.exitStatus);
            EXPECT_EQ(r.out, row.out);
            EXPECT_EQ(changesLogged(dir, row.watched), row.changes);
        }
    }

private:
    // How the controller answered one line of the log: "status=0x.." or how the driver refused it.
    static std::string outcomeOf(const std::string& line)
    {
        for (const char* key : {"status", "ioctl", "rejected"}) {
            const std::string value = commandLogField(line, key);
            if (!value.empty())
                return std::string(key) + "=" + value;
        }
        return "";
    }
};

#endif
