// The selection of virtual drives by the logical-drive list of a request ("-Lx|-L0,1,2|-Lall"),
// shared by the processors of the logical-drive commands. The numbers a user gives with -L, and
// that the displays print as "Virtual Drive: %d", are target ids.
#ifndef VDSELECTION_H
#define VDSELECTION_H

#include <cstdint>
#include <functional>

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

// Whether the cached configuration holds the target id the user named, into `holds`: 0, after
// message 0x32005 when it does not; else, after message 0x30025, the status of the
// configuration read that failed (never 0; `holds` false): the drive is then unknown, not absent.
[[nodiscard]] int configHoldsTargetId(RaidManager* manager, uint8_t adapterNumber, uint8_t targetId, bool* holds);

// The drive number of step i of a walk into `targetId`: with `all` the target id of the i-th
// drive of the sorted list; otherwise the request's i-th entry, which the cached configuration
// must hold (`held`, as configHoldsTargetId answers it). 0, else the configuration read's status
// after message 0x30025: the caller then stops its walk and ends with that status. (VdWalk takes
// the same step for a processor that walks with VdWalk.)
[[nodiscard]] int walkTargetId(const LdParsedObject* request, ArrayList<VirtualDisk*>* vds, bool all, unsigned i,
                               RaidManager* manager, uint8_t adapterNumber, uint8_t* targetId, bool* held);

// The line a failed count of the virtual drives prints: message 0x32001, or the operation
// line (message 0x36017) naming "LD" or "VD count" of the commands that have always printed it.
enum class VdCountLine { VD_COUNT, LD_OPERATION, VD_COUNT_OPERATION };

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
    // A walk over a list of target ids that a request keeps apart from an LD request, or over
    // every drive with `all`; the list stays the caller's.
    VdWalk(RaidManager* manager, uint8_t adapterNumber, const ArrayList<unsigned char>* targetIds, bool all);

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

    // What a step tells the walk: go on to the next drive, or end the walk there (the caller
    // then ends with end(its result), as after the last step).
    enum class Go { ON, END };
    // One step: the target id and the step's index (the drive's place in vds() for ALL_LDS).
    using Step = std::function<Go(uint8_t targetId, unsigned index)>;
    // The loop of the walk: `drive` for each drive the walk reaches, `absent` (when given) for an
    // entry that a configuration that was read does not hold, after message 0x32005. 0 when
    // the walk ran to its end or a step ended it; else, after message 0x30025, the status of the
    // configuration read that failed, which stops the walk (the caller ends with it as it is).
    [[nodiscard]] int forEach(const Step& drive, const Step& absent = nullptr);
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
    // The request's i-th entry.
    uint8_t entry(unsigned i) const;

    RaidManager* manager;
    uint8_t adapterNumber;
    const LdParsedObject* request;
    const ArrayList<unsigned char>* targetIds;
    bool allDrives;
    uint8_t counted;
    ArrayList<VirtualDisk*>* sorted;
    FirstFailure failure;
};

#endif
