// "-CfgEachDskRaid0": every unconfigured good drive of the controller becomes a RAID-0 virtual
// drive of its own, one after the other, with the same policies.
//
// The drives are walked over the list of drives in no array. A drive that fails is reported and
// passed over; after each drive that is configured the model is read again and the walk starts
// over at the head of the new list, so a drive that failed earlier is tried again; the walk
// ends with its first failure that stays (a drive made on a later try is no failure, one made
// whose operating-system step failed is). A drive
// whose information cannot be read, or a list of unused drives that cannot be read again after
// a drive is made (or the room left for another drive), ends the walk with the read's line and
// status: what is left to configure is then unknown; the count of drives made is still
// printed when any was. With -Cache, an SSD-cache association
// whose reads fail ends the walk after the drive just made, with that read's line and status.
// Nothing made is undone when a later drive fails.
#ifndef CFGEACHDISKCP_H
#define CFGEACHDISKCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/Config/ConfigurationCp.h"
#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"

class CfgAddParsedObject;
class PhysicalDevice;
class UnCfgdVdOnFreshPd;

class CfgEachDiskCp : public CpFrameOver<ConfigurationCp, CfgEachDiskCp, TOKEN_ADPCFGEACHDSKRAID0> {
public:
    CfgEachDiskCp() {}
    // The status of the walk's first failure that stays (0 when none); NO_DRIVE_FOUND without a
    // drive to configure, NOT_POSSIBLE when no configuration is possible, -1 for the refusals
    // before the walk; the status of a read that failed, after its line.
    int process(CpController* cpController, ParsedObject* request) override;
    ~CfgEachDiskCp() override {}

protected:
    // One RAID-0 virtual drive on the drive alone: 0, OS_STEP_FAILED when it was made but the
    // operating system could not be told, 38 when the plan refuses the drive, else the failing
    // status.
    int addRaid0Vd(CpController* cpController, CfgAddParsedObject* request, RaidManager* manager, PhysicalDevice* pd);
    // Whether the plan takes the drive: 0; DRIVE_NOT_ACCEPTED; or, after the line naming what
    // could not be read (the unused drives, or the drive's or a candidate's information), its
    // status, kept in planUnread.
    int checkPlanTakes(UnCfgdVdOnFreshPd* plan, PhysicalDevice* pd, uint8_t adapterNumber);
    // Spins a spun-down drive up before it is configured: 0 when it runs (nothing printed when
    // it already ran), else the failing status after its message.
    int spinUpDrive(PhysicalDevice* pd);

private:
    // What became of one drive of the walk.
    // CONFIGURED_ENDS_COMMAND: the drive was made, then a read the walk needs failed.
    enum class Outcome { CONFIGURED, FAILED, PASSED_OVER, ENDS_COMMAND, CONFIGURED_ENDS_COMMAND };

    // The checks before the walk: 0 to walk, else the command's result after its message.
    int checkBeforeWalk(CfgAddParsedObject* request, uint8_t adapterNumber, Adapter* adapter);
    // The walk over the drives: the status of its first failure that stays, a read that ends it
    // coming after the drives' failures before it; `configured` counts the
    // drives made, `ended` is set when a drive ended the command before its summary.
    int walkDrives(CpController* cpController, CfgAddParsedObject* request, uint8_t adapterNumber,
                   unsigned* configured, bool* ended);
    // The unused drives read again after a drive is made: 0 with the list to walk on (null when
    // the walk is over: no room for another drive, or no drive left to configure), else the
    // status of the read that failed after its message.
    int rereadDrives(uint8_t adapterNumber, ArrayList<PhysicalDevice*>** drives);
    // One drive of the walk, its status in `status` (0 or -2 for a drive configured; after
    // CONFIGURED_ENDS_COMMAND the failed read's status is cacheUnread).
    Outcome tryDrive(CpController* cpController, CfgAddParsedObject* request, PhysicalDevice* pd, int* status);

    int cacheUnread = 0;   // the failed read of the last drive's SSD-cache association, else 0
    int planUnread = 0;    // the failed read of the last drive's plan (after its line), else 0
};

#endif
