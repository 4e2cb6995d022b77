#pragma once
// What the form does with a field after it has been edited: the BBS-type and
// drop-file presets, the ANSI bulletin suggested from the plain one, the node
// table directory put in shape, and the drop directory of a node record.

#include <string>
#include <string_view>

#include "common/config_file.h"

namespace lt::setup {

// Field 5 trimmed; a number from 1 to 18 (the whole field, as BASIC's VAL reads
// it) becomes the BBS type's name and sets field 6, and for two of them field
// 10. Returns true when a preset was applied. Anything else stays as typed.
bool ApplyBbsTypePreset(common::SetupFields& fields);

// Field 6 whose first character is 1 to 6 becomes DOOR.SYS, CALLINFO.BBS,
// SFDOORS.DAT, DORINFO1.DEF, CHAIN.TXT or DOOR32.SYS. Returns true when it
// changed.
bool ApplyDropFilePreset(common::SetupFields& fields);

// True when the drop file is one of the DORINFO kind (its first seven
// characters), for which the form shows its note.
bool IsDorinfoDropFile(std::string_view drop_file);

// True for DOOR32.SYS (in any case), for which the form shows its note: the
// board hands the door the caller's line.
bool IsDoor32DropFile(std::string_view drop_file);

// Field 8 empty (after trimming) and field 7 longer than 3 characters with a
// "." in its file name (after its last "\" or "/"): field 8 becomes field 7 up
// to and including the file name's first ".". Returns true when field 8 was
// set.
bool SuggestAnsiBulletin(common::SetupFields& fields);

// Field 11 as it is looked up and stored: trimmed, cut before a
// "DOORINFO.DAT" it names, and ending in a separator unless it is empty: "\"
// (or "/") as typed, else "\" for a DOS path (one holding a "\" or a drive
// letter) and "/" for a Linux path.
std::string NodeTableDirectory(std::string_view field);

// The drop directory the setup program offers for a node whose directory is
// empty: for a "Wildcat" board C:\WC30\WCWORK\NODEn\, for "PCBoard"
// C:\PCB\NODEn\ (n without leading zeros); "" for every other BBS type.
std::string SuggestedDropDirectory(std::string_view bbs_type, long node);

// A node's drop directory after editing: upper-cased, trimmed, and ending in
// a separator unless it is empty, as NodeTableDirectory has it.
std::string FinishDropDirectory(std::string_view typed);

}  // namespace lt::setup
