#include "Simulator/Firmware/SimLackedRecords.h"

#include <algorithm>

#include "Simulator/Firmware/SimFirmwareValues.h"

namespace sim {

const std::vector<LackableRecord>& lackableRecords()
{
    static const std::vector<LackableRecord> records = {
        {"oemData", {0x010E8481}, FW_STATUS_INVALID_COMMAND},   // the manufacturing OEM data read
        {"keyValues", {0x010B0100}, FW_STATUS_INVALID_COMMAND},   // the key values read
        {"fruData", {0x010E0302}, FW_STATUS_INVALID_COMMAND},   // the manufacturing FRU data read
        // the consistency-check schedule: status, get, set
        {"ccSchedule", {0x01140100, 0x01140200, 0x01140300}, FW_STATUS_INVALID_COMMAND},
        {"bbuModes", {0x05070100}, FW_STATUS_INVALID_COMMAND},   // the battery's data records (its mode list)
        // the preserved cache list and its discard
        {"preservedCache", {0x030D0000, 0x030D0100}, FW_STATUS_INVALID_COMMAND},
        {"patrolReadStatus", {0x01070100}, FW_STATUS_INVALID_COMMAND},   // the patrol-read status read
        {"driveListQuery", {0x02010100}, FW_STATUS_INVALID_COMMAND},   // the drive list's query form
        // the SSD-cache association list: its read and its write
        {"ssdCacheAssociations", {0x03100200, 0x03100100}, FW_STATUS_INVALID_COMMAND},
        // the driver's information about the controller, which the driver answers itself
        {"driverPciInfo", {0xF0010200}, FW_STATUS_INVALID_COMMAND},
        // no alarm fitted (as when bit 1 of the controller information's devices is clear): get,
        // enable, disable, silence
        {"alarm", {0x01030100, 0x01030200, 0x01030300, 0x01030400}, FW_STATUS_HARDWARE_NOT_PRESENT},
        // no battery fitted: every battery command
        {"battery",
         {0x05010000, 0x05020000, 0x05030000, 0x05040000, 0x05050100, 0x05050200, 0x05060100, 0x05060200, 0x05070100},
         FW_STATUS_HARDWARE_NOT_PRESENT},
    };
    return records;
}

uint8_t lackedCommandStatus(const Controller& controller, uint32_t opcode)
{
    for (const LackableRecord& r : lackableRecords()) {
        const bool lacked = std::find(controller.lacks.begin(), controller.lacks.end(), r.name) != controller.lacks.end();
        if (lacked && std::find(r.opcodes.begin(), r.opcodes.end(), opcode) != r.opcodes.end())
            return r.status;
    }
    return FW_STATUS_OK;
}

} // namespace sim
