// Foreign configurations (-CfgForeign) through the real binary and simulated hosts made from
// tests/e2e/data/foreign-host.json: a controller with its own mirror (target id 0, array 0) and
// three foreign configurations on drives moved in from elsewhere: 0 a mirror on slots 4 and 5
// (target id 0, array 0: both collide with the controller's own), 1 a RAID 0 drive on slot 6
// (target id 1, array 1) with a dedicated spare on slot 7, 2 a global spare on slot 8. Checked:
// the console text, the exit code, the foreign-configuration and escrow-key commands that
// reached the controller (mailbox byte 0 and status) and the configuration the controller keeps.
#include "DrivesHostTexts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Opcodes as the host's command log spells them: each is ten characters with its 0x prefix, and
// foreignCommands relies on that width to find the mailbox field.
const char* const SCAN = "0x04060100";
const char* const GET = "0x04060200";
const char* const PREVIEW = "0x04060300";
const char* const IMPORT = "0x04060400";
const char* const CLEAR = "0x04060500";
// The escrow-key command is the only one here outside the 0x0406 group; when a key is given, the
// runs log it before the scan.
const char* const ESCROW = "0x01150800";

// "opcode mailbox-word-0 status" of a logged command.
std::string cmd(const char* opcode, unsigned index = 0, const char* status = "0x00")
{
    char mailbox[16];
    // The mailbox word takes ten characters, 0x plus eight hex digits, the same width the log
    // uses. With the terminator that is eleven bytes, so sixteen leaves room; for example, index
    // 255 gives "0x000000ff".
    snprintf(mailbox, sizeof mailbox, "0x%08x", index);
    return std::string(opcode) + " " + mailbox + " " + status;
}

// The two reads of one configuration (or of all): the first block, then the whole.
Lines twoReads(const char* opcode, unsigned index)
{
    // Both entries are identical because the compared line holds only the opcode, the first
    // mailbox word and the status, so the two reads can be told apart only by their count.
    return {cmd(opcode, index), cmd(opcode, index)};
}

// The foreign-configuration and escrow commands of the host's log.
Lines foreignCommands(const std::string& dir)
{
    // Log lines are scanned in order and each opcode is tried on each line, so the result keeps
    // the order in which the commands reached the controller.
    Lines out;
    std::istringstream log(readFile(dir + "/commands.log"));
    std::string line;
    while (std::getline(log, line)) {
        for (const char* opcode : {SCAN, GET, PREVIEW, IMPORT, CLEAR, ESCROW}) {
            // The search includes " mbox=" right after the opcode, so a line matches only when
            // that opcode is the whole opcode field.
            const size_t at = line.find(std::string("opcode=") + opcode + " mbox=");
            if (at == std::string::npos)
                continue;
            // The mailbox value starts right after "opcode=" (7), the ten-character opcode and "
            // mbox=" (6), which is 23 characters past the match.
            const size_t mbox = at + std::string("opcode=").size() + 10 + std::string(" mbox=").size();
            // Takes only the ten-character first mailbox word, dropping any further words, and
            // takes everything after the last "status=" (seven characters) as the status.
            out.push_back(std::string(opcode) + " " + line.substr(mbox, 10) + " " + line.substr(line.rfind("status=") + 7));
        }
    }
    return out;
}

// Builds the expected virtual-drive block. Level 1 reuses MIRROR_BLOCK with its first line
// replaced by a Name line for this name, and every other level falls to singleDriveBlock.
std::string vdBlock(const std::string& name, int level)
{
    if (level != 1)
        return singleDriveBlock(name);
    return "Name                :" + name + MIRROR_BLOCK.substr(MIRROR_BLOCK.find('\n'));
}

// Each foreign drive is expected in the same state, "Online, Spun Up", so only its number, device
// id and slot vary.
std::string foreignDrive(int number, int deviceId, int slot)
{
    return "Physical Disk: " + std::to_string(number) + "\n" +
           driveText({deviceId, slot, "Online, Spun Up", " N/A", "", ""});
}

// A disk group of one span with one virtual drive.
std::string group(int number, int targetId, const std::string& vd, const std::string& drives)
{
    // Only one span and one virtual drive are ever shown per group, numbered 0, with the target id
    // given by the caller. Callers pass 0 as stored and 1 or 2 in previews where ids are
    // renumbered.
    return "DISK GROUP: " + std::to_string(number) + "\nNumber of Spans: 1\nSPAN: 0\nVirtual Drive Information:\n"
           "Virtual Drive: 0 (Target Id: " + std::to_string(targetId) + ")\n" + vd +
           "Physical Disk Information:\n" + drives;
}

// Configuration 0 exactly as the file stores it: target id 0, with devices 12 and 13 in slots 4
// and 5.
const std::string MIRROR_0 = group(0, 0, vdBlock("moved", 1), foreignDrive(0, 12, 4) + foreignDrive(1, 13, 5));

// The text that follows each "EnclId - 252 SlotId - N" line when a drive cannot be placed in a
// preview of all configurations.
const std::string CONFLICT = "Cannot import physical drive: Configuration conflict. \nThe drive's place may have been "
                             "taken by another drive, it could be part of\nanother configuration, or the drive's "
                             "configuration may be incompatible.\nImport or clear any other configurations that exist "
                             "and then re-scan or\nreturn the drive to the original controller.\n";

// One expectRuns case, run on its own freshly made host.
struct Case {
    const char* what;
    nlohmann::json edit;   // merged into the description's controller
    // The command line, without the program name.
    Lines args;
    // Two hex digits, given to exitLine as the expected exit code.
    const char* exitCode;
    std::string out;       // between the blank-out line and the exit line
    Lines commands;        // the foreign-configuration and escrow commands
};

// The host's configurations one by one (for edits that keep some of them).
nlohmann::json foreignConfigs(std::initializer_list<int> which)
{
    // The data file is read again on each call, and i indexes its stored list. That lets a call
    // such as foreignConfigs({2, 2}) list the same spare-only configuration twice.
    nlohmann::json all = nlohmann::json::parse(readFile(std::string(QUILL_SOURCE_DIR) +
                                                        "/tests/e2e/data/foreign-host.json"))["controllers"][0]["foreignConfigs"];
    nlohmann::json out = nlohmann::json::array();
    for (int i : which)
        out.push_back(all[i]);
    return out;
}

// Configuration 0 alone, whose entry for drive 13 carries sequence number 0.
const nlohmann::json OUTDATED_13 = nlohmann::json::parse(R"([{"arrays": [{"ref": 0, "drives": [12, 13]}], "outdated": [13],
    "lds": [{"targetId": 0, "name": "moved", "raidLevel": 1, "drivesPerSpan": 2, "sizeBlocks": 1952448512,
             "drives": [12, 13], "spans": [{"array": 0}]}]}])");

// Edit that sets reportingFeatures. The tests use it where all configurations are previewed or
// imported at once, with mailbox index 255.
const nlohmann::json IMPORT_ALL = {{"info", {{"reportingFeatures", "0x10"}}}};
// Edit that sets storageFeatures. With it a security key is accepted, while a pass phrase is still
// refused as invalid input.
const nlohmann::json ENCRYPTION = {{"info", {{"storageFeatures", "0x04"}}}};

class ForeignConfigE2e : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each run's work directory and each host's parent directory is removed, even when an
        // assertion has failed.
        for (const std::string& dir : cleanup)
            removeTree(dir);
    }

    // Makes a simulated host from the data file, with the edit merged into controller 0 by JSON
    // merge patch. Objects merge key by key, arrays such as foreignConfigs or drives are replaced
    // whole, and a null edit (the {} of a Case) leaves the file as it is.
    std::string host(const nlohmann::json& edit)
    {
        nlohmann::json description =
            nlohmann::json::parse(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/foreign-host.json"));
        if (!edit.is_null())
            description["controllers"][0].merge_patch(edit);
        const std::string dir = makeSimHostFrom(description.dump(2));
        // The parent of the host directory is what gets registered, so TearDown removes everything
        // makeSimHostFrom created around it.
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        return dir;
    }

    RunResult run(const std::string& dir, const Lines& args)
    {
        RunSpec spec;
        spec.args = args;
        // The program finds the simulated host through this variable alone; nothing else in the
        // run points it at dir.
        spec.env = {{"QUILLCLI_SIM_HOST", dir}};
        RunResult r = runProgram(spec);
        cleanup.push_back(r.workDir);
        // Every run is expected to write nothing to stderr, including runs that fail with an error
        // text on stdout.
        EXPECT_EQ(r.err, "");
        return r;
    }

    void expectRuns(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new host for each case, so a case that imports or clears leaves no trace in the
            // next one.
            const std::string dir = host(c.edit);
            RunResult r = run(dir, c.args);
            EXPECT_EQ(r.out, BLANK_OUT + c.out + exitLine(c.exitCode));
            // Only the foreign-configuration and escrow commands are compared, so other reads the
            // program makes do not matter here.
            EXPECT_EQ(foreignCommands(dir), c.commands);
        }
    }

    nlohmann::json controller(const std::string& dir)
    {
        // Reads the controller's state as the simulator saved it after the runs, so changes made
        // by an import can be checked.
        return nlohmann::json::parse(readFile(dir + "/state.json"))["controllers"][0];
    }

    std::vector<std::string> cleanup;
};

std::string count(int n)
{
    return "There are " + std::to_string(n) + " foreign configuration(s) on controller 0.\n";
}

const std::string NONE = "There is no foreign configuration on controller 0.\n";
const std::string GET_ALL_FAILED = "Failed to get Foreign configuration on controller 0.\n";

} // namespace

TEST_F(ForeignConfigE2e, ScanCountsAndRefusals)
{
    // A key of 104 characters. The case expects it to be refused with exit 01 and no command sent,
    // rather than shortened.
    const std::string longKey(104, 'k');
    expectRuns({
        {"three configurations", {}, {"-CfgForeign", "-Scan", "-a0"}, "00", count(3), {cmd(SCAN)}},
        {"one", {{"foreignConfigs", foreignConfigs({1})}}, {"-CfgForeign", "-Scan", "-a0"}, "00", count(1), {cmd(SCAN)}},
        {"none", {{"foreignConfigs", nlohmann::json::array()}}, {"-CfgForeign", "-Scan", "-a0"}, "00", NONE, {cmd(SCAN)}},
        {"none, whatever the action", {{"foreignConfigs", nlohmann::json::array()}}, {"-CfgForeign", "-Import", "-a0"},
         "00", NONE, {cmd(SCAN)}},
        {"an index beyond the count", {}, {"-CfgForeign", "-Dsply", "5", "-a0"}, "00",
         "Foreign configuration 5 does not exist on controller 0.\n", {cmd(SCAN)}},
        {"a pass phrase on a controller of the ordinary dialect", ENCRYPTION,
         {"-CfgForeign", "-Scan", "-Passphrase", "Pa55-phrase", "-a0"}, "01", "Invalid input\n", {}},
        {"a security key on a controller of OEM 2", {{"mfcOemData", {{"oemId", 2}}}},
         {"-CfgForeign", "-Scan", "-SecurityKey", "Tr0ub4dor+3", "-a0"}, "01", "Invalid input\n", {}},
        {"a key longer than its block is refused, not cut", ENCRYPTION,
         {"-CfgForeign", "-Scan", "-SecurityKey", longKey, "-a0"}, "01", "Invalid input\n", {}},
        {"a key while encryption is disabled", {}, {"-CfgForeign", "-Scan", "-SecurityKey", "Tr0ub4dor+3", "-a0"}, "01",
         "Encryption is disabled on adapter 0 \n", {}},
    });
}

TEST_F(ForeignConfigE2e, AFailedScanIsAFailureNotACount)
{
    // The fault is added to the host after it is made and before the run, so the first scan of
    // this run returns the injected status.
    const std::string dir = host({});
    RunSpec fault;
    fault.program = QUILLSIM_BIN;
    // The program's first scan should answer with status 0x2d instead of 0x00.
    fault.args = {"fault", dir, "status", SCAN, "0x2d"};
    RunResult added = runProgram(fault);
    cleanup.push_back(added.workDir);
    // ASSERT stops the test if the fault could not be added, because the run below would then not
    // test the failure.
    ASSERT_EQ(added.exitCode, 0) << added.err;
    RunResult r = run(dir, {"-CfgForeign", "-Clear", "-a0"});
    // The scan's own status ends the command, with its description.
    EXPECT_EQ(r.out, BLANK_OUT + "Adapter #0: Failed to Perform Foreign Config Operation.\n" + DEVICE_BUSY + exitLine("2d"));
    // The process exit code is the scan's status itself, 0x2d (45).
    EXPECT_EQ(r.exitCode, 0x2d);
    // Only the failed scan reaches the controller; the clear never goes out.
    EXPECT_EQ(foreignCommands(dir), Lines({cmd(SCAN, 0, "0x2d")})) << "nothing is cleared";
}

TEST_F(ForeignConfigE2e, DisplayAndPreview)
{
    // Each preview or display of one configuration scans first, then reads twice with that index
    // in the mailbox.
    expectRuns({
        {"one configuration as stored", {}, {"-CfgForeign", "-Dsply", "0", "-a0"}, "00",
         "Foreign configuration 0 on controller 0:\nNumber of DISK GROUPS: 1\n\n" + MIRROR_0, Lines{cmd(SCAN)} + twoReads(GET, 0)},
        {"a configuration of spares only has no disk group", {}, {"-CfgForeign", "-Dsply", "2", "-a0"}, "00",
         "Foreign configuration 2 on controller 0:\nNumber of DISK GROUPS: 0\n\n", Lines{cmd(SCAN)} + twoReads(GET, 2)},
        {"a preview of one renumbers what collides", {}, {"-CfgForeign", "-Preview", "0", "-a0"}, "00",
         "Foreign configuration 0 on controller 0(after import):\nNumber of DISK GROUPS: 1\n\n" +
             group(0, 1, vdBlock("moved", 1), foreignDrive(0, 12, 4) + foreignDrive(1, 13, 5)),
         Lines{cmd(SCAN)} + twoReads(PREVIEW, 0)},
        {"without the import-all capability each configuration is previewed on its own",
         {{"foreignConfigs", foreignConfigs({2, 2})}}, {"-CfgForeign", "-Preview", "-a0"}, "00",
         "Foreign configuration 0 on controller 0(after import):\nNumber of DISK GROUPS: 0\n\n"
         "Foreign configuration 1 on controller 0(after import):\nNumber of DISK GROUPS: 0\n\n",
         Lines{cmd(SCAN)} + twoReads(PREVIEW, 0) + twoReads(PREVIEW, 1)},
        {"a preview of all: the drives outside its arrays conflict", IMPORT_ALL, {"-CfgForeign", "-Preview", "-a0"}, "00",
         "Foreign configuration on controller 0(After import):\nNumber of DISK GROUPS: 2\n\n" +
             group(0, 1, vdBlock("moved", 1), foreignDrive(0, 12, 4) + foreignDrive(1, 13, 5)) +
             group(1, 2, vdBlock("single", 0), foreignDrive(0, 14, 6)) + "EnclId - 252 SlotId - 7 \n" + CONFLICT +
             "EnclId - 252 SlotId - 8 \n" + CONFLICT,
         Lines{cmd(SCAN)} + twoReads(PREVIEW, 255) + twoReads(PREVIEW, 255)},
        {"the view after an import warns of a drive whose data is outdated",
         {{"info", {{"reportingFeatures", "0x10"}}}, {"foreignConfigs", OUTDATED_13}}, {"-CfgForeign", "-Preview", "-a0"}, "00",
         "Foreign configuration on controller 0(After import):\nNumber of DISK GROUPS: 1\n\n" +
             group(0, 1, vdBlock("moved", 1), foreignDrive(0, 12, 4) + foreignDrive(1, 13, 5)) +
             "Virtual disks could not be imported: Outdated drive data. \nInsert the missing drive(s) and re-scan.\n",
         Lines{cmd(SCAN)} + twoReads(PREVIEW, 255) + twoReads(PREVIEW, 255)},
    });
}

// Without the import-all edit, importing all prints the failure three times (once per
// configuration), exits 01, and sends only the scan.
TEST_F(ForeignConfigE2e, ImportOneOrAll)
{
    expectRuns({
        {"import of all without the capability: nothing is imported", {}, {"-CfgForeign", "-Import", "-a0"}, "01",
         GET_ALL_FAILED + GET_ALL_FAILED + GET_ALL_FAILED, {cmd(SCAN)}},
        {"import of one", {}, {"-CfgForeign", "-Import", "1", "-a0"}, "00",
         "Foreign configuration 1 is imported on controller 0.\n", Lines{cmd(SCAN)} + twoReads(PREVIEW, 1) + Lines{cmd(IMPORT, 1)}},
    });
}

TEST_F(ForeignConfigE2e, ImportedConfigurationsJoinTheControllersRenumbered)
{
    // The import-all edit makes the import of all configurations go out once, with index 255.
    const std::string dir = host(IMPORT_ALL);
    RunResult r = run(dir, {"-CfgForeign", "-Import", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "Foreign configuration is imported on controller 0.\n" + exitLine("00"));
    EXPECT_EQ(foreignCommands(dir), Lines({cmd(SCAN)}) + twoReads(PREVIEW, 255) + Lines{cmd(IMPORT, 255)});
    const nlohmann::json c = controller(dir);
    EXPECT_FALSE(c.contains("foreignConfigs"));
    // The controller's own array keeps ref 0 with devices 8 and 9. The foreign arrays follow as
    // refs 1 and 2, although configuration 0 stored its array as ref 0.
    EXPECT_EQ(c["arrays"].dump(), R"([{"drives":[8,9],"ref":0},{"drives":[12,13],"ref":1},{"drives":[14],"ref":2}])");
    std::vector<int> targetIds;
    for (const nlohmann::json& ld : c["lds"])
        targetIds.push_back(ld["targetId"].get<int>());
    // Target ids follow on from the controller's: foreign ids 0 and 1 become 1 and 2.
    EXPECT_EQ(targetIds, std::vector<int>({0, 1, 2}));
    // The imported mirror's span now points at renumbered array 1.
    EXPECT_EQ(c["lds"][1]["spans"].dump(), R"([{"array":1}])");
    // The dedicated spare (device 15) now names array 2, the renumbered array of configuration 1.
    // The global spare (device 16) keeps no array list.
    EXPECT_EQ(c["spares"].dump(), R"([{"arrays":[2],"dedicated":true,"deviceId":15},{"deviceId":16}])");
    // A later scan finds nothing foreign; the new drives show with the others.
    r = run(dir, {"-CfgForeign", "-Scan", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + NONE + exitLine("00"));
}

TEST_F(ForeignConfigE2e, ImportedButTheOsStepFailed)
{
    // The host has no edit, so configuration 0 is the colliding mirror.
    const std::string dir = host({});
    // Without the host's scan attribute the new disks cannot be asked for.
    ASSERT_EQ(std::remove((dir + "/sys/devices/pci0000:00/0000:00:03.0/0000:03:00.0/host2/scsi_host/host2/scan").c_str()), 0);
    RunResult r = run(dir, {"-CfgForeign", "-Import", "0", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "cli_is_path_file: stat on /sys/class/scsi_host/host2/scan failed\n"
                                 "Foreign configuration 0 is imported on controller 0.\n"
                                 "Failed while adding the configuration to OS.\n" + "\nExit Code: 0xfffffffe\n");
    EXPECT_EQ(r.exitCode, 254);
    // Two of the three configurations remain foreign, so the controller's import succeeded even
    // though the OS step failed.
    EXPECT_EQ(controller(dir)["foreignConfigs"].size(), 2u) << "the controller imported it";
}

TEST_F(ForeignConfigE2e, ARefusedImportGivesTheKeyHint)
{
    // With the encryption edit, a refused import adds the line asking for a security key.
    const std::string dir = host(ENCRYPTION);
    RunSpec fault;
    fault.program = QUILLSIM_BIN;
    // Only the import returns status 0x3b; the scan and preview before it still succeed.
    fault.args = {"fault", dir, "status", IMPORT, "0x3b"};
    RunResult added = runProgram(fault);
    cleanup.push_back(added.workDir);
    ASSERT_EQ(added.exitCode, 0) << added.err;
    RunResult r = run(dir, {"-CfgForeign", "-Import", "2", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "FW does not have Security key, create Security key first. \n"
                                 "Failed to import foreign configuration 2 on controller 0.\n"
                                 "\nFW error description: \n Foreign drives cannot be imported, as they do not form a "
                                 "complete configuration.  \n" + exitLine("3b"));
    // The refused import leaves all three configurations foreign.
    EXPECT_EQ(controller(dir)["foreignConfigs"].size(), 3u);
}

TEST_F(ForeignConfigE2e, LockedDrivesNeedTheEscrowKey)
{
    // A fourth configuration on a drive locked with a key of the other controller.
    nlohmann::json configs = foreignConfigs({0, 1, 2});
    // The fourth configuration carries a lockKey, so a scan counts it only when the run was given
    // that same key.
    configs.push_back(nlohmann::json::parse(R"({"lockKey": "Tr0ub4dor+3",
        "arrays": [{"ref": 5, "drives": [17]}],
        "lds": [{"targetId": 5, "name": "locked", "drivesPerSpan": 1, "sizeBlocks": 1952448512, "drives": [17],
                 "spans": [{"array": 5}]}]})"));
    nlohmann::json drives = nlohmann::json::parse(readFile(std::string(QUILL_SOURCE_DIR) +
                                                          "/tests/e2e/data/foreign-host.json"))["controllers"][0]["drives"];
    // Device 17 in slot 9 is added with security "0x1f"; after the import the test expects "0x7".
    drives.push_back({{"deviceId", 17}, {"enclosureId", 252}, {"slot", 9}, {"security", "0x1f"}});
    // All the runs below share this edit. It sets both storageFeatures and securityState, so the
    // key is accepted and the escrow command is sent.
    const nlohmann::json edit = {{"info", {{"storageFeatures", "0x04"}, {"securityState", "0x02"}}},
                                 {"foreignConfigs", configs}, {"drives", drives}};
    expectRuns({
        {"without the key the locked configuration is not seen", edit, {"-CfgForeign", "-Scan", "-a0"}, "00", count(3),
         {cmd(SCAN)}},
        {"with it, it is", edit, {"-CfgForeign", "-Scan", "-SecurityKey", "Tr0ub4dor+3", "-a0"}, "00", count(4),
         {cmd(ESCROW), cmd(SCAN)}},
        {"another key leaves it unseen", edit, {"-CfgForeign", "-Import", "3", "-SecurityKey", "N0t+theKey", "-a0"},
         "00", "Foreign configuration 3 does not exist on controller 0.\n", {cmd(ESCROW), cmd(SCAN)}},
    });
    // The import runs on a fresh host, so none of the cases above has touched its state.
    const std::string dir = host(edit);
    RunResult r = run(dir, {"-CfgForeign", "-Import", "3", "-SecurityKey", "Tr0ub4dor+3", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "Foreign configuration 3 is imported on controller 0.\n" + exitLine("00"));
    // The escrow-key command goes first, so the scan after it sees the unlocked configuration as
    // index 3.
    EXPECT_EQ(foreignCommands(dir), Lines({cmd(ESCROW), cmd(SCAN)}) + twoReads(PREVIEW, 3) + Lines{cmd(IMPORT, 3)});
    const nlohmann::json c = controller(dir);
    // The imported drive is appended after the controller's own drives.
    EXPECT_EQ(c["lds"].back()["name"], "locked");
    EXPECT_EQ(c["drives"].back()["security"], "0x7") << "unlocked by the import";
}

TEST_F(ForeignConfigE2e, ClearOneAtATime)
{
    // Clearing one or all scans once before any clear, then again before each clear. Clearing all
    // sends index 0 three times because each clear moves the configurations that remain down to
    // index 0.
    expectRuns({
        {"all: each clear asks for the index the earlier clears left", {}, {"-CfgForeign", "-Clear", "-a0"}, "00",
         "Foreign configuration 0 is cleared on controller 0.\nForeign configuration 1 is cleared on controller 0.\n"
         "Foreign configuration 2 is cleared on controller 0.\n",
         {cmd(SCAN), cmd(SCAN), cmd(CLEAR, 0), cmd(SCAN), cmd(CLEAR, 0), cmd(SCAN), cmd(CLEAR, 0)}},
        {"one", {}, {"-CfgForeign", "-Clear", "2", "-a0"}, "00", "Foreign configuration 2 is cleared on controller 0.\n",
         {cmd(SCAN), cmd(SCAN), cmd(CLEAR, 2)}},
        {"a typed index above 254 does not parse", {}, {"-CfgForeign", "-Clear", "300", "-a0"}, "01",
         "Failed to parse command. Use -h option for usage.\n", {}},
    });
}
