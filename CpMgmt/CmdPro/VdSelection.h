// The selection of virtual drives by the logical-drive list of a request ("-Lx|-L0,1,2|-Lall"),
// shared by the processors of the logical-drive commands. The numbers a user gives with -L, and
// that the displays print as "Virtual Drive: %d", are target ids.
#ifndef VDSELECTION_H
#define VDSELECTION_H

#include <cstdint>

#include "PavUtil/List.h"
#include "System/PavError.h"

class LdParsedObject;
class RaidManager;
class VirtualDisk;

// True when the request asks for every virtual drive (its first entry is ALL_LDS).
bool selectsAllVds(const LdParsedObject* request);

// The number of configured virtual drives: 0, or, after message 0x32001, the status of the
// logical-drive list read that failed (-1 without a manager).
int readVdCount(RaidManager* manager, uint8_t adapterNumber, uint8_t* count);

// The model's virtual drives sorted by target id, ascending (the list is the model's): 0, or,
// after message 0x30025, the status of the configuration read that failed (-1 without a
// manager). A configuration that could not be read is never an empty one.
int sortedVds(RaidManager* manager, ArrayList<VirtualDisk*>** vds);

// The drive's target id; 255 when it has no identifier.
uint8_t targetIdOf(VirtualDisk* vd);

// The first drive of the list with the target id; null when none carries it.
VirtualDisk* findVdByTargetId(ArrayList<VirtualDisk*>* vds, uint8_t targetId);

// The virtual drive of a target id as RaidManager::getVd gives it (looked up by a new id whose
// sequence number the model fills in). A drive of the model's snapshot stays the model's; one
// the model made for the lookup alone is deleted with the lookup.
class VdLookup {
public:
    VdLookup() : vd(nullptr), owned(false) {}
    ~VdLookup() { release(); }
    // 0 with the drive, else the lookup's status (the drive is then null).
    int lookUp(RaidManager* manager, uint8_t targetId);
    VirtualDisk* get() const { return vd; }

    VdLookup(const VdLookup&) = delete;
    VdLookup& operator=(const VdLookup&) = delete;

private:
    void release();

    VirtualDisk* vd;
    bool owned;
};

// True when the cached configuration holds the target id the user named. False with `failure`
// 0 after message 0x32005 when it does not; false with `failure` the read's status (never 0)
// after message 0x30025 when the configuration cannot be read.
bool configHoldsTargetId(RaidManager* manager, uint8_t adapterNumber, uint8_t targetId, int* failure);

// The drive number of step i of a walk: with `all` the target id of the i-th drive of the
// sorted list; otherwise the request's i-th entry, which the cached configuration must hold.
// False with `failure` 0 after message 0x32005 when the configuration does not hold it; false
// with `failure` the read's status (never 0) after message 0x30025 when the configuration
// cannot be read: the caller then stops its walk and ends with that status. (VdWalk::next is
// the same step for a processor that walks with VdWalk.)
bool walkTargetId(const LdParsedObject* request, ArrayList<VirtualDisk*>* vds, bool all, unsigned i,
                  RaidManager* manager, uint8_t adapterNumber, uint8_t* targetId, int* failure);

// The line a failed count of the virtual drives prints: message 0x32001, or the operation
// line naming "LD" (message 0x36017) of the commands that have always printed it.
enum class VdCountLine { VD_COUNT, LD_OPERATION };

// One walk over the virtual drives a request selects on one adapter: every configured drive in
// target-id order for ALL_LDS, else the request's entries in their order. A processor counts,
// lists, then takes the steps; for each drive it reads and acts on what it reads.
//
// The walk goes on past a drive whose own record cannot be read (its lookup, information,
// progress or allowed operations), as past a drive it refuses, and ends with the first such
// failure's status, that failure's last-error word kept so that the exit line describes it. A
// failed read of what the whole walk depends on (the logical-drive count, the configuration)
// stops it on that adapter with that read's status.
class VdWalk {
public:
    VdWalk(RaidManager* manager, uint8_t adapterNumber, const LdParsedObject* request);

    // The number of configured drives: 0, or the failed read's status after `line`.
    [[nodiscard]] int count(VdCountLine line = VdCountLine::VD_COUNT);
    uint8_t vdCount() const { return counted; }
    // The drives sorted by target id (sortedVds): 0, or the configuration read's status after
    // message 0x30025.
    [[nodiscard]] int list();
    ArrayList<VirtualDisk*>* vds() const { return sorted; }
    bool all() const { return allDrives; }
    // The steps: for ALL_LDS the drives counted, no more than listed; else the request's entries.
    unsigned steps() const;

    enum class Next { DRIVE, ABSENT, STOP };
    // Step i's target id (DRIVE); ABSENT after message 0x32005 for an entry that a configuration
    // that was read does not hold; STOP with `stop` the configuration read's status after
    // message 0x30025.
    Next next(unsigned i, uint8_t* targetId, int* stop);
    // The drive of a target id: 0 with the drive; else, after message 0x36018 naming the "VD
    // object", the failure noted (as `failed`) and its status (-1 when no drive came back).
    [[nodiscard]] int lookUp(uint8_t targetId, VdLookup* lookup);
    // Notes a failed read of one drive's record, after its line: the first one's status and
    // last-error word are kept. Gives the status back.
    int failed(int status);
    // The first noted failure's status, or 0.
    int firstFailure() const { return failure.status(); }
    // The walk's result: the first noted failure's status with its last-error word set again,
    // else `result`.
    int end(int result) const;

private:
    RaidManager* manager;
    uint8_t adapterNumber;
    const LdParsedObject* request;
    bool allDrives;
    uint8_t counted;
    ArrayList<VirtualDisk*>* sorted;
    FirstFailure failure;
};

#endif
