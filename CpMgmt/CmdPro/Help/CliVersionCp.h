// The version report ("-Version -Ctrl|-Cli|-Driver|-Pd"): one kind of version information per
// adapter: the controller's firmware, the program's own banner, the driver, or the firmware
// revision of every drive.
#ifndef CLIVERSIONCP_H
#define CLIVERSIONCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"

class CliVersionCp : public CpFrame<CliVersionCp, TOKEN_CLIVERSION> {
public:
    CliVersionCp();
    // 0 success; -1 for a request of another class, a kind without a report or no RAID
    // manager; the firmware status when the controller information cannot be read, or, for the
    // drives, the drive list, the configuration or a drive's information.
    int process(CpController* cpController, ParsedObject* request) override;
    ~CliVersionCp() override {}

private:
    void printController() const;
    void printDriver() const;
    // The location, model and firmware revision of every drive of the model, after the heading:
    // 0; or, after the line naming it, the status of a read that failed: the drive list or the
    // configuration (no row then), or a drive's information (the rows before that drive stay).
    int printDrives(RaidManager* manager, uint8_t adapterNumber) const;

    uint8_t controllerInfo[ZprControllerInfo::SIZE];
};

#endif
