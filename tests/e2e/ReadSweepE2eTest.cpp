// Every display, and a few walks and commands that change the controller, with each firmware
// read that the healthy run sends failing in turn from its 1st, 2nd, ... send, with status 0x03,
// status 0x0C and a failed ioctl (ReadSweep.h). A failed read is never content: each run equals
// the healthy one, or ends non-zero with a line that names a failure, or is a kept behaviour
// below; and no run sends a change that the healthy run does not send.
//
// Each line is its own test, so that the shards spread the lines over the cores. The sweep
// runs in the GCC build only: under the sanitizers each of its runs costs many times more.
#include "ReadSweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_SWEEP_SKIPPED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUILL_INSTRUMENTED_BUILD)
#define QUILL_SWEEP_SKIPPED 1
#endif

namespace {

// The hosts: `one` (a RAID 1 on slots 0 and 1 of enclosure 252, unconfigured drives in slots 2
// and 3, a battery), `two` (two such controllers), `configs` (SAS, SATA and solid-state drives),
// drives-host.json (two virtual drives: a walk over more than one) and foreign-host.json (three
// foreign configurations).
const std::vector<SweepLine> LINES = {
    // The displays.
    {"LdInfoEveryAdapter", "two", {"-LDInfo", "-LALL", "-aALL"}},
    {"LdInfoOne", "one", {"-LDInfo", "-L0", "-a0"}},
    {"LdInfoWalk", "drives-host.json", {"-LDInfo", "-LALL", "-a0"}},
    {"CfgDsply", "one", {"-CfgDsply", "-a0"}},
    {"CfgDsplyTwoGroups", "drives-host.json", {"-CfgDsply", "-a0"}},
    {"LdPdInfo", "drives-host.json", {"-LdPdInfo", "-a0"}},
    {"PdList", "configs", {"-PDList", "-a0"}},
    {"PdInfo", "one", {"-pdInfo", "-PhysDrv[252:0]", "-a0"}},
    {"AdpAllInfo", "one", {"-AdpAllInfo", "-a0"}},
    {"AdpBbuCmd", "one", {"-AdpBbuCmd", "-a0"}},
    {"EncInfo", "one", {"-EncInfo", "-a0"}},
    {"ShowSummary", "one", {"-ShowSummary", "-a0"}},
    {"CfgForeignDsply", "foreign-host.json", {"-CfgForeign", "-Dsply", "-a0"}},
    {"CfgForeignPreview", "foreign-host.json", {"-CfgForeign", "-Preview", "-a0"}},
    {"CfgFreeSpaceinfo", "one", {"-CfgFreeSpaceinfo", "-a0"}},
    {"VersionPd", "one", {"-Version", "-PD", "-a0"}},
    {"LdGetPropCacheWalk", "drives-host.json", {"-LDGetProp", "-Cache", "-LALL", "-a0"}},
    {"LdGetPropNameWalk", "drives-host.json", {"-LDGetProp", "-Name", "-LALL", "-a0"}},
    // Controller displays that read a lot and are not among the above.
    {"AdpPrInfo", "drives-host.json", {"-AdpPR", "-Info", "-a0"}},
    {"AdpCcSchedInfo", "drives-host.json", {"-AdpCcSched", "-Info", "-a0"}},
    {"AdpBootDriveGet", "drives-host.json", {"-AdpBootDrive", "-Get", "-a0"}},
    {"PdGetMissing", "one", {"-PdGetMissing", "-a0"}},
    {"GetPreservedCacheList", "drives-host.json", {"-GetPreservedCacheList", "-a0"}},
    {"AdpGetPropRebuildRate", "one", {"-AdpGetProp", "-RebuildRate", "-a0"}},
    {"EventLogInfo", "one", {"-AdpEventLog", "-GetEventLogInfo", "-a0"}},
    {"FwTermLogDsply", "one", {"-FwTermLog", "-Dsply", "-a0"}},
    // Walks and commands that change the controller.
    {"LdSetPropWalk", "drives-host.json", {"-LDSetProp", "WT", "-LALL", "-a0"}},
    {"LdCcStartWalk", "drives-host.json", {"-LDCC", "-Start", "-LALL", "-a0"}},
    {"PdOffline", "one", {"-PDOffline", "-PhysDrv[252:1]", "-a0"}},
    {"CfgLdDel", "one", {"-CfgLdDel", "-L0", "-a0"}},
    {"PdHspSet", "one", {"-PDHSP", "-Set", "-PhysDrv[252:2]", "-a0"}},
    {"CfgLdAdd", "one", {"-CfgLdAdd", "-r1[252:2,252:3]", "-a0"}},
    {"CfgClr", "one", {"-CfgClr", "-a0"}},
    {"AdpSetPropRebuildRate", "one", {"-AdpSetProp", "-RebuildRate", "40", "-a0"}},
    {"PdLocateStart", "one", {"-PdLocate", "-start", "-PhysDrv[252:2]", "-a0"}},
    {"EncStatus", "one", {"-EncStatus", "-a0"}},
    {"CfgEachDskRaid0", "configs", {"-CfgEachDskRaid0", "-a0"}},
    {"PdMakeJbod", "one", {"-PDMakeJBOD", "-PhysDrv[252:3]", "-a0"}},
    {"AdpBootDriveSet", "drives-host.json", {"-AdpBootDrive", "-Set", "-L2", "-a0"}},
    // The mirror view, the progress lines and displays (progress-host.json: a rebuild, a clear,
    // a consistency check and a reconstruction running, mirrors reported) and the expansion
    // walks (expansion-host.json: two drives with room to grow).
    {"LdViewMirror", "progress-host.json", {"-LDViewMirror", "-LALL", "-a0"}},
    {"PdRbldShowProg", "progress-host.json", {"-PDRbld", "-ShowProg", "-PhysDrv[252:1,252:0]", "-a0"}},
    {"PdRbldProgDsply", "progress-host.json", {"-PDRbld", "-ProgDsply", "-PhysDrv[252:1,252:0]", "-a0"}},
    {"PdClearShowProg", "progress-host.json", {"-PDClear", "-ShowProg", "-PhysDrv[252:6]", "-a0"}},
    {"PdClearProgDsply", "progress-host.json", {"-PDClear", "-ProgDsply", "-PhysDrv[252:6]", "-a0"}},
    {"LdCcShowProg", "progress-host.json", {"-LDCC", "-ShowProg", "-LALL", "-a0"}},
    {"LdCcProgDsply", "progress-host.json", {"-LDCC", "-ProgDsply", "-LALL", "-a0"}},
    {"LdReconShowProg", "progress-host.json", {"-LDRecon", "-ShowProg", "-L0", "-a0"}},
    {"LdReconProgDsply", "progress-host.json", {"-LDRecon", "-ProgDsply", "-L0", "-a0"}},
    {"GetLdExpansionInfo", "expansion-host.json", {"-getLdExpansionInfo", "-LALL", "-a0"}},
    {"LdExpansion", "expansion-host.json", {"-LdExpansion", "-p20", "-LALL", "-a0"}},
};

const char* const CONTROLLER_INFO = "0x01010000";
const char* const OEM_DATA = "0x010e8481";

// The controller check before a command (the OEM data, then the controller information) failed
// on the last host the run sent anything to, and the run stopped there: it shows what the
// healthy run showed up to then and only the entry point's lines after it (the firmware
// status's description, the exit code).
bool checkStoppedTheCommand(const SweepRun& healthy, const SweepRun& run)
{
    const std::vector<SweepCommand>& sent = run.commands;
    if (run.exitCode == 0 || sent.size() < 2)
        return false;
    const SweepCommand& last = sent.back();
    const SweepCommand& before = sent[sent.size() - 2];
    if (last.opcode != CONTROLLER_INFO || last.outcome == "status=0x00" || before.opcode != OEM_DATA ||
        before.host != last.host)
        return false;
    std::string shown = run.out.substr(0, run.out.find("\nFW error description: "));
    shown = shown.substr(0, shown.find("\nExit Code: "));
    return healthy.out.compare(0, shown.size(), shown) == 0;
}

// The run differs from the healthy one only in "Connected Port Number" lines that it leaves out.
bool onlyConnectedPortLeftOut(const SweepRun& healthy, const SweepRun& run)
{
    for (const std::string& line : diffLines(healthy.out, run.out))
        if (line.rfind("- Connected Port Number: ", 0) != 0)
            return false;
    return run.exitCode == healthy.exitCode;
}

// The behaviours kept although a run neither equals the healthy one nor names a failure with a
// non-zero exit, each with its reason.
const std::vector<KeptBehaviour> KEPT = {
    {"", CONTROLLER_INFO, checkStoppedTheCommand,
     "the controller check's failed read of the controller information ends the command with the read's "
     "status (its description; 0xffff for a failed ioctl) and no line of its own, as the check defines "
     "(FaultsE2eTest); with -aALL what the adapters before it showed stays"},
    {"", CONTROLLER_INFO, onlyConnectedPortLeftOut,
     "a line printed only when its query answers (the connector of a drive, from the controller's "
     "information) may stay out when that query fails"},
};

class ReadSweepE2e : public ::testing::TestWithParam<SweepLine> {};

TEST_P(ReadSweepE2e, EveryReadFailsInTurn)
{
#ifdef QUILL_SWEEP_SKIPPED
    GTEST_SKIP() << "the read sweep runs in the GCC build only: under the sanitizers its thousands of runs "
                    "would take many times their budget";
#else
    sweep(GetParam(), KEPT);
#endif
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadSweepE2e, ::testing::ValuesIn(LINES),
                         [](const ::testing::TestParamInfo<SweepLine>& info) { return std::string(info.param.name); });

} // namespace
