// Which kinds of drive may share a virtual drive: a 4 x 4 table over the drive kinds, built
// once per process from the mixing flags of the first controller whose manager is refreshed.
#ifndef DRIVEMIXMATRIX_H
#define DRIVEMIXMATRIX_H

#include <cstdint>

class PhysicalDevice;

class DriveMixMatrix {
public:
    // Drive kinds.
    static constexpr uint8_t KIND_SAS_HDD = 0;
    static constexpr uint8_t KIND_OTHER_HDD = 1;
    static constexpr uint8_t KIND_SAS_SSD = 2;
    static constexpr uint8_t KIND_OTHER_SSD = 3;
    static constexpr uint8_t KINDS = 4;

    // The process-wide matrix, made on first use; null only when memory runs out.
    static DriveMixMatrix* instance();

    DriveMixMatrix();
    virtual ~DriveMixMatrix() {}

    // Stores the flags and fills the cells, the first time only: rotating and solid-state
    // drives may be mixed; SAS and other solid-state drives; SAS and other rotating drives.
    void build(uint8_t mediaMix, uint8_t ssdInterfaceMix, uint8_t hddInterfaceMix);
    // The cell of two kinds; 0 for a kind above 3.
    uint8_t isAllowed(uint8_t kind, uint8_t otherKind) const;
    uint8_t allowsMediaMix() const { return flags[0]; }
    uint8_t allowsSsdInterfaceMix() const { return flags[1]; }
    uint8_t allowsHddInterfaceMix() const { return flags[2]; }
    bool isBuilt() const { return built != 0; }

    // The kind of a drive from its media and interface. Status: 0, or the read status of the
    // drive's information (`kind` untouched). A drive the controller no longer has (status
    // 0x0C) and a null drive are of the kind the unread codes (255) make, a non-SAS
    // solid-state one, with status 0.
    [[nodiscard]] static int kindOf(PhysicalDevice* pd, uint8_t* kind);
    // The kind of a drive of the media and interface codes (255: unread).
    static uint8_t kindOfCodes(uint8_t media, uint8_t interface);

    DriveMixMatrix(const DriveMixMatrix&) = delete;
    DriveMixMatrix& operator=(const DriveMixMatrix&) = delete;

private:
    uint8_t flags[3];
    uint8_t cells[KINDS * KINDS];
    uint8_t built;
};

#endif
