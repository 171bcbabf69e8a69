#pragma once
// The temporary answer file of a search. Another search may be running at
// the same time, in this program or in another copy of it, and a file of
// the same name may be anyone's: the name is taken only when no file has
// it, and the file is held by the search until the search lets it go.
#include <memory>
#include <string_view>

#include "net/held_file.h"
#include "net/text_types.h"

// How many numbered names are tried after the plain one.
inline constexpr int kAnswerFileNumberedNames = 99;

struct AnswerFileClaim {
  // The name taken, without the folder; empty when none could be.
  Text name;
  // Held until it goes, which removes the file; null when no name could
  // be taken.
  std::unique_ptr<HeldFile> file;
};

// Makes a new answer file named `fileName` in `folder` (which ends in a
// backslash or slash). When a file of that name exists (another search's,
// or anything else) it is left alone and the name gets a number before its
// ".TmP" ("Veviv_Udede_201612051307_2.TmP", then _3, ...): the first such
// name no file has is taken.
AnswerFileClaim ClaimAnswerFile(const FilePath& folder, std::string_view fileName);

// `fileName` with `number` before its extension (or at its end when it has
// none): "a.TmP", 2 gives "a_2.TmP".
Text NumberedFileName(std::string_view fileName, int number);
