#include "Simulator/Firmware/SimLackedRecords.h"

#include <algorithm>

namespace sim {

const std::vector<LackableRecord>& lackableRecords()
{
    static const std::vector<LackableRecord> records = {
        {"oemData", {0x010E8481}},   // the manufacturing OEM data read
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
