/*
 * A single process-wide table answers which drive kinds may be mixed. build fills it once from
 * three flags, kindOf maps a drive's media and interface codes to one of four kinds, and isAllowed
 * reads a cell. Until build runs, every cell is 0, even for the same kind.
 */
#include "RaidManager/DriveMixMatrix.h"

#include "PavUtil/Memory.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

bool isSolidState(uint8_t kind)
{
    // Kinds 2 and 3 are the solid-state ones.
    return kind >= DriveMixMatrix::KIND_SAS_SSD;
}

}  // namespace

DriveMixMatrix* DriveMixMatrix::instance()
{
    // Made once. If the allocation fails, every later call also returns null.
    static DriveMixMatrix* matrix = new (noThrowNew) DriveMixMatrix();
    return matrix;
}

DriveMixMatrix::DriveMixMatrix() : flags{0, 0, 0}, cells{}, built(0) {}

void DriveMixMatrix::build(uint8_t mediaMix, uint8_t ssdInterfaceMix, uint8_t hddInterfaceMix)
{
    if (built != 0)
        return;
    flags[0] = mediaMix;
    flags[1] = ssdInterfaceMix;
    flags[2] = hddInterfaceMix;
    for (uint8_t i = 0; i < KINDS; ++i)
        for (uint8_t j = 0; j < KINDS; ++j) {
            uint8_t cell;
            // The same kind is always allowed. A media mix needs mediaMix exactly 1, while an
            // interface mix takes any nonzero flag. Example: kinds 0 and 3 differ in media, so
            // their cell is 1 only when mediaMix is 1.
            if (i == j)
                cell = 1;
            else if (isSolidState(i) != isSolidState(j))
                cell = mediaMix == 1 ? 1 : 0;
            else
                cell = (isSolidState(i) ? ssdInterfaceMix : hddInterfaceMix) != 0 ? 1 : 0;
            cells[i * KINDS + j] = cell;
        }
    built = 1;
}

uint8_t DriveMixMatrix::isAllowed(uint8_t kind, uint8_t otherKind) const
{
    if (kind >= KINDS || otherKind >= KINDS)
        return 0;
    return cells[kind * KINDS + otherKind];
}

int DriveMixMatrix::kindOf(PhysicalDevice* pd, uint8_t* kind)
{
    uint8_t media = 255;
    uint8_t interface = 255;
    if (pd != nullptr) {
        int status = pd->getMediaType(&media);
        if (status != 0 && status != STATUS_NO_DEVICE)
            return status;
        const int second = pd->getInterfaceType(&interface);
        // The interface status is checked only when the media read succeeded.
        if (status == 0 && second != 0 && second != STATUS_NO_DEVICE)
            return second;
    }
    *kind = kindOfCodes(media, interface);
    return 0;
}

uint8_t DriveMixMatrix::kindOfCodes(uint8_t media, uint8_t interface)
{
    // Example: media 0 with SAS gives 0; both codes unread (255) give 2 + 1 = 3.
    return static_cast<uint8_t>((media != 0 ? KIND_SAS_SSD : KIND_SAS_HDD) + (interface == INTERFACE_SAS ? 0 : 1));
}
