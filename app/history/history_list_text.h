#pragma once
// The history list as "复制整列表" puts it on the clipboard: one line per row,
// number, version and identifier separated by TABs and bars, short versions
// padded with one more TAB so the identifiers line up.
#include <vector>

#include "net/text_types.h"

struct HistoryListRow {
  Text version;
  Text identifier;
};

// Line i (from 1): i TAB "|" version TAB [TAB] "|" identifier CR LF, with the
// second TAB when the version is at most 6 UTF-16 units long. No rows give
// empty text.
Text HistoryListText(const std::vector<HistoryListRow>& rows);
