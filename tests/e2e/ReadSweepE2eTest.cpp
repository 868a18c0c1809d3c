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
};

class ReadSweepE2e : public ::testing::TestWithParam<SweepLine> {};

TEST_P(ReadSweepE2e, EveryReadFailsInTurn)
{
#ifdef QUILL_SWEEP_SKIPPED
    GTEST_SKIP() << "the read sweep runs in the GCC build only: under the sanitizers its thousands of runs "
                    "would take many times their budget";
#else
    sweep(GetParam());
#endif
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadSweepE2e, ::testing::ValuesIn(LINES),
                         [](const ::testing::TestParamInfo<SweepLine>& info) { return std::string(info.param.name); });

} // namespace
