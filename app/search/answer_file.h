#pragma once
// The temporary answer file of a search. The download resumes a file that
// already exists by a range request, so a file of the same name left behind
// (by a run that crashed, or by another search in the same minute) would be
// spliced into the new answer: the name is claimed before every download.
#include <string_view>

#include "net/text_types.h"

// How many numbered names are tried after the plain one.
inline constexpr int kAnswerFileNumberedNames = 99;

// Claims `fileName` in `folder` (which ends in a backslash or slash) for a new
// answer: a file of that name is deleted first. When it cannot be deleted
// (another running copy is still writing it), the name gets a number before
// its ".TmP" ("Veviv_Udede_201612051307_2.TmP", then _3, ...) and the first
// such name that is free, or can be freed, is taken. Returns the claimed
// name without the folder; empty when none of them could be freed.
Text ClaimAnswerFile(std::string_view folder, std::string_view fileName);

// `fileName` with `number` before its extension (or at its end when it has
// none): "a.TmP", 2 gives "a_2.TmP".
Text NumberedFileName(std::string_view fileName, int number);
