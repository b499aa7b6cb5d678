// The record of what this program itself installed beside one install.log. install.log lies in the
// kit's folder, where the user (and any program the user runs) may change it; the record lies where
// only administrators can, so Un-Install removes a file only when the record names it too.
#pragma once

#include <string>
#include <unordered_set>

#include "framework/String.h"

// <common application data>\Quorvane; empty when the system does not name that folder.
CString RecordFolder();
// The record of a log: in the record folder, named from a hash of the log's full, canonical,
// case-folded path, so that each kit folder has its own record and no name can be chosen by
// whoever writes install.log.
CString RecordPathFor(const CString& logPath);
// Makes the record folder, or takes over one that is already there, with an access list of its
// own that inherits nothing: full control for SYSTEM and Administrators, read for Users. A folder
// that is a link is refused. False, with the system's reason, when it cannot be made so.
bool PrepareRecordFolder(DWORD* error);
// The lines of the log's record; none when there is no record or it cannot be read safely.
std::unordered_set<std::string> ReadRecord(const CString& logPath);
