// The drive list ("-PDList"): for each disk and tape drive of the adapter its identity block
// (with its hot-spare text), its state block and its security block, each printed whole.
#ifndef PDLISTCP_H
#define PDLISTCP_H

#include <cstdint>

#include "CpMgmt/CmdPro/CpFrame.h"
#include "Parser/TokenIds.h"

class PhysicalDevice;

class PdListCp : public CpFrame<PdListCp, TOKEN_PDLIST> {
public:
    PdListCp() {}
    // Every disk and tape drive of the adapter, by enclosure and then slot, after the adapter
    // header. 0; -1 without model or when it cannot be read afresh; the status of a failed
    // drive-list read, of a configuration that cannot be read (message 0x30024, before the
    // header) or of the first drive whose blocks cannot be read (each such drive named by
    // message 0x33006 in its place, and the list goes on).
    int process(CpController* cpController, ParsedObject* request) override;
    ~PdListCp() override {}

    // Orders two drives (pointers to PhysicalDevice*) by enclosure id, unsigned, then slot. A
    // drive whose enclosure or slot cannot be read sorts as enclosure 0xFFFF, slot 255, so the
    // order stays a strict weak ordering.
    static int compareByEnclosureAndSlot(const void* a, const void* b);
};

// The three blocks of one drive, each through message 1, once all three are read: 0; else,
// with nothing of the drive printed, the line naming the read that stopped its blocks (the
// drive's own names the drive: driveBlockUnreadable, ReadFailure.h) and that read's status.
[[nodiscard]] int printDriveBlocks(uint8_t adapterNumber, PhysicalDevice* drive);

#endif
