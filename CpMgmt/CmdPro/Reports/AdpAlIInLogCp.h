// The all-in-one diagnostic report ("-AdpAlILog"): for each adapter one long report on the
// console: the host (date, kernel, memory, driver, processor), the controller's identity and
// properties, its battery, every device with its defect counts, every logical drive, the event
// history and the firmware terminal log.
//
// The host's processor and memory lines come from two shell pipelines that write a temporary
// file at the root of the file system; the file is removed before each pipeline and after it
// is read. Two runs at the same moment share that one name.
#ifndef ADPALIINLOGCP_H
#define ADPALIINLOGCP_H

#include <cstddef>
#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuDesignInfo.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuStatus.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "System/PavError.h"

class Array;
class PhysicalDevice;
class RaidManager;
template <typename T>
class ArrayList;

// The PCI vendor id of the OEM whose controllers carry the Kolvex brand: their reports begin
// with the Kolvex banner.
const uint16_t KOLVEX_PCI_VENDOR_ID = 0x1c5a;

class AdpAlIInLogCp : public CpFrame<AdpAlIInLogCp, TOKEN_ADPALILOG> {
public:
    AdpAlIInLogCp();
    // 0 success; -1 without a RAID manager or request; the firmware status when the controller
    // information cannot be read; else the status of the first read that failed during the
    // report (0xffff after a failed ioctl, -1 for a failure without a status): each is named on
    // a line of its own in place of the lines it would have given.
    int process(CpController* cpController, ParsedObject* request) override;
    ~AdpAlIInLogCp() override {}

    // The whole report in its order; 0 or the status of the first read that failed.
    int printControllerSummary(CpController* cpController, uint8_t adapterNumber);

    // Host lines: each prints one line, or nothing when its source cannot be read.
    void printDateTime();
    void printOsVersion(int system);
    void printPhysicalMemory();
    void printDriverVersion();
    void printProcessor();

    // Report sections: 0, or the status of a failed read of what the whole section depends on
    // (the drive list, the logical-drive list, the configuration, the event log), which ends
    // the report. A failed read of one drive's or one logical drive's own record is named and
    // kept as the report's result (noteFailure), and the section goes on with the next one.
    int printDevices(CpController* cpController);
    // A drive's primary and grown defect counts. The lists are display-only pages of the drive:
    // one that cannot be read, whatever its status, shows "---" and is no failure of the report;
    // without the primary list the grown one is not asked for. `deviceId` is the drive's whole
    // device id: the lists are asked of its low 8 bits, the debug log names the whole id.
    void printDefectCounts(CpController* cpController, uint16_t deviceId);
    int printLogicalDrives(CpController* cpController);
    void printRedundantSpace(const uint8_t* ldInfo, size_t size, uint16_t sectorSize);
    int printLdDrives(CpController* cpController, uint8_t targetId);
    int printEventHistory(CpController* cpController);

    // The event history's time text of a controller time stamp into `text` (room for `size`).
    static int formatEventTime(uint32_t stamp, char* text, size_t size);

private:
    void printBanner();
    void printControllerInformation();
    void printControllerProperties();
    void printBattery();
    // The line that names a failed read ("Adapter #N: Failed to Perform ... Operation."): the
    // read's status, or -1 when it gave none.
    int readFailed(const char* what, int status) const;
    // Keeps the first failure of the report as its result.
    void noteFailure(int status);
    void printTermLog(CpController* cpController, uint8_t adapterNumber);
    // The first line of the temporary file that `pipeline` fills, from byte `skip`, at most
    // `limit` bytes, leading blanks skipped; false when the file cannot be read.
    bool readPipeline(const char* pipeline, long skip, size_t limit, char* text, size_t size);
    int printDeviceBlock(CpController* cpController, const uint8_t* info, size_t size);
    void printDiskRows(CpController* cpController, const uint8_t* info, size_t size);
    int printLogicalDrive(CpController* cpController, const uint8_t* ldList, size_t listSize, uint32_t index);
    void printLdBlocks(const uint8_t* ldInfo, size_t size);
    // The logical drive's sector size, that of its first drive (512 when the configuration
    // gives it none): 0, or the status of the read that failed: the configuration's, or, with
    // `unread` set, that drive's information.
    [[nodiscard]] int ldSectorSize(uint8_t targetId, uint16_t* size, PhysicalDevice** unread);
    int printArrayDrives(Array* array, uint8_t targetId);
    void printDriveIds(ArrayList<PhysicalDevice*>& drives);

    RaidManager* raidManager;
    uint8_t adapter;
    // The first failure of the report, with the last-error word it left: the exit line names it,
    // not a read that succeeded after it.
    FirstFailure failures;
    // The failures of the battery's reads, which the battery section names (with the last-error
    // word each left).
    FirstFailure bbuStatusRead;
    FirstFailure bbuDesignRead;
    uint8_t controllerInfo[ZprControllerInfo::SIZE];
    uint8_t bbuStatus[ZprBbuStatus::SIZE];
    uint8_t bbuDesignInfo[ZprBbuDesignInfo::SIZE];
};

// MB of `blocks` blocks of `sectorSize` bytes (0 counts as 512), rounded down.
uint64_t blocksToMb(uint64_t blocks, uint16_t sectorSize);

// A year of the Gregorian calendar: 1 for a leap year, else 0.
int isLeapYear(int year);

#endif
