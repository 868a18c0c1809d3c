#include "Simulator/Firmware/SimLackedRecords.h"

#include <algorithm>

namespace sim {

const std::vector<LackableRecord>& lackableRecords()
{
    static const std::vector<LackableRecord> records = {
        {"oemData", {0x010E8481}},   // the manufacturing OEM data read
        {"keyValues", {0x010B0100}},   // the key values read
        {"fruData", {0x010E0302}},   // the manufacturing FRU data read
        {"ccSchedule", {0x01140100, 0x01140200, 0x01140300}},   // the consistency-check schedule: status, get, set
        {"bbuModes", {0x05070100}},   // the battery's data records (its mode list)
        {"preservedCache", {0x030D0000, 0x030D0100}},   // the preserved cache list and its discard
    };
    return records;
}

bool lacksCommand(const Controller& controller, uint32_t opcode)
{
    for (const LackableRecord& r : lackableRecords()) {
        const bool lacked = std::find(controller.lacks.begin(), controller.lacks.end(), r.name) != controller.lacks.end();
        if (lacked && std::find(r.opcodes.begin(), r.opcodes.end(), opcode) != r.opcodes.end())
            return true;
    }
    return false;
}

} // namespace sim
