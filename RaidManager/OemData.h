// The controller's OEM data (ZprMfcOemData, read with DCMD_ADP_MFC_GET_OEM_DATA) is a record a
// controller may lack: its firmware then answers the read with "invalid command" (0x02), its
// own word that there is no such record. Every reader takes that answer here, and only here,
// as the absence, and then does what a controller without OEM data does (an OEM id that is
// none of the special ones, "Cluster Disable" Yes and "SAS Disable" No); every other status
// stays the read's failure.
#ifndef OEMDATA_H
#define OEMDATA_H

// The outcome of a read of the OEM data that ended with `status`: 0 with `*present` true when
// the record was read, 0 with `*present` false when the controller has none (its status is
// then no failure of the run: the last-error word is cleared, so that it never becomes the
// exit code); any other status is returned as it is, with `*present` left alone.
[[nodiscard]] int oemDataReadOutcome(int status, bool* present);

#endif
