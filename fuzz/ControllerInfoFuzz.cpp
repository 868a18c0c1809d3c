// The controller-information record and the OEM data, through the RAID model's adapter: every
// question the adapter answers from them, its text, and a second read after a refresh.
#include "FirmwareFuzz.h"
#include "FuzzSupport.h"

#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/Mfc/ZprMfcOemData.h"

namespace {

void askAdapter(Adapter* adapter)
{
    uint8_t count = 0, flag = 0, security = 0;
    uint16_t firmwareLevel = 0, applicationLevel = 0;
    int32_t oemId = 0;
    bool oemPresent = false;
    ignoreStatus(adapter->getMaxVirtualDrives(&count),
                 "the fuzzer exercises the read; its answer does not matter");
    ignoreStatus(adapter->getOemId(&oemId, &oemPresent), "the fuzzer exercises the read; its answer does not matter");
    // Each answer lands in a throwaway local and each status is dropped, so a refused question
    // does not keep the later questions from running.
    ignoreStatus(adapter->checkApplicationCompatibility(&flag, &firmwareLevel, &applicationLevel),
                 "the fuzzer exercises the read; its answer does not matter");
    ignoreStatus(adapter->checkFirmwareCompatibility(&flag, &firmwareLevel, &applicationLevel),
                 "the fuzzer exercises the read; its answer does not matter");
    // The refresh comes after the reads, so the text render that follows is built from whatever
    // state the refresh left behind.
    ignoreStatus(adapter->refreshControllerInfo(&security),
                 "the fuzzer exercises the read; its answer does not matter");
    (void)adapter->toString();
}

}  // namespace

// Runs once per process, before any input: the console is silenced, and the forbidding boundary is
// installed before the code under test can touch the platform.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietConsole();
    forbidPlatformCalls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input is served as the controller-information record of the fuzzed firmware.
    FuzzedFirmware fw(data, size, layout::CONTROLLER_INFO);
    RaidManager* manager = getRaidManager(&fw.controller);
    // Two passes let the same manager refresh a model it has already built and answer again. A
    // null manager means no pass runs.
    for (int pass = 0; manager != nullptr && pass < 2; ++pass) {
        Adapter* adapter = nullptr;
        // The adapter is asked only when the refresh and the lookup both return 0 and an adapter
        // was handed back.
        if (manager->refresh() == 0 && manager->getAdapter(&adapter) == 0 && adapter != nullptr)
            askAdapter(adapter);
    }
    // Each input ends by releasing the managers and the cached controller data, so the next input
    // starts without them.
    releaseRaidManagers();
    ZprData::releaseAll();
    return 0;
}
