// The drive performance monitor statistics ("-DpmStat -Dsply|-Clear -RA|-LCT|-HIST|-EXT"):
// shows one kind of statistics for the drive given with -PhysDrv or for every drive of the
// adapter in enclosure and slot order, or clears one kind (or all) on the whole controller.
#ifndef DPMSTATCP_H
#define DPMSTATCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Zpr/Records/Controller/ZprDpmStatistics.h"

class Adapter;
class DpmStatParsedObject;
class PhysicalDevice;
class RaidManager;

class DpmStatCp : public CpFrame<DpmStatCp, TOKEN_DPMSTAT> {
public:
    DpmStatCp() {}
    // 0 success; -1 the processor's own failures; the firmware status of a failed clear, of the
    // monitor's configuration, or of a drive list that could not be read (after the line naming
    // it); the display goes on past a drive whose information or statistics cannot be read
    // (message 0x33006 or 0x36017 in place of its block) and ends with the first such status.
    int process(CpController* cpController, ParsedObject* request) override;
    ~DpmStatCp() override {}

    // One drive's statistics, as read for one kind.
    struct Statistics {
        uint8_t stats[ZprDpmStatistics::STATISTICS_SIZE] = {};
        uint8_t extended[ZprDpmStatistics::EXTENDED_SIZE] = {};
        uint8_t counts[ZprDpmStatistics::COUNTERS_SIZE] = {};
    };
    // The two reads of the kind (a statistics word token): 0, or the status of the one that failed.
    static int readStatistics(PhysicalDevice* drive, unsigned short statType, Statistics* out);
    // One drive's statistics of one kind, from what readStatistics read; no firmware command.
    static void printRunningAverage(PhysicalDevice* drive, const Statistics& stats, uint32_t ticksPerSecond);
    static void printLongestCommands(const Statistics& stats, uint32_t ticksPerSecond);
    static void printHistogram(const Statistics& stats);
    static void printExtended(const Statistics& stats);

    // Enclosure (no enclosure last), then slot; a drive whose information cannot be read by the
    // place the drive list gave it.
    static int compareDrives(PhysicalDevice** a, PhysicalDevice** b);
    // "yy-mm-dd,hh:mm:ss " from seconds since 2000-01-01; `out` holds at least TIMESTAMP_SIZE.
    static void formatTimestamp(uint32_t stamp, char* out);
    static const int TIMESTAMP_SIZE = 32;

private:
    static int display(CpController* cpController, RaidManager* manager, Adapter* adapter,
                       DpmStatParsedObject* request, uint8_t adapterNumber);
    static int clear(Adapter* adapter, unsigned short statType);
    // 0 when the drive was shown, else the status of its statistics read (nothing shown).
    static int showDrive(PhysicalDevice* drive, unsigned short statType, uint32_t ticksPerSecond);
    // The enclosure and slot a drive sorts by.
    static void sortPlace(PhysicalDevice* drive, uint16_t* enclosure, uint8_t* slot);
    // The enclosure, slot and device id lines of a drive's block.
    static void printDriveHead(PhysicalDevice* drive, uint16_t enclosure);
};

#endif
