#pragma once
// The error file BaseName + ".ERR" (LETRTIDE.ERR): failure entries and
// warnings, each of whole lines ended by CR LF, appended by every node; and
// where it cannot be written, standard error or the system log instead.

#include <string>

#include "doorkit/door_kit.h"

namespace lt::doorkit {

// "<GameTitle> <kind> on <mm-dd-yyyy> at <hh:mm:ss>", the first line of an
// entry of the error file (kind "ERROR <code>" or "WARNING").
std::string ErrorFileHeading(DoorKit& door, const std::string& kind);

// Appends `entry` (whole lines, each ended by CR LF) to BaseName + ".ERR";
// opened shared in multi-node operation, a lock retried as any file's.
void AppendErrorFile(DoorKit& door, const std::string& entry);

// Appends `entry` to BaseName + ".ERR"; where that file cannot be written
// the entry (and why the file could not take it) goes to the sysop another
// way: standard error when it is not the caller's line, else the system log
// (platform/system/sysop_report.h). Never throws.
void RecordForSysop(DoorKit& door, const std::string& entry);

// The same words, straight to standard error or the system log.
void TellSysopElsewhere(const DoorKit& door, const std::string& entry);

// A warning entry in BaseName + ".ERR": the "WARNING" heading and `text` as
// one line. A warning that cannot be written is dropped: it never stops the
// visit.
void AppendWarning(DoorKit& door, const std::string& text);

}  // namespace lt::doorkit
