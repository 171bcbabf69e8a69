/*
 * Builds the clipboard text from the rows in order, numbering each line by its position in the
 * list, not by any number stored with the row.
 */
#include "app/history/history_list_text.h"

#include <string>

#include "net/text_encoding.h"

namespace {

constexpr std::int32_t kLongVersion = 6;

}  // namespace

Text HistoryListText(const std::vector<HistoryListRow>& rows) {
  Text text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const HistoryListRow& row = rows[i];
    text += std::to_string(i + 1);
    text += "\t|";
    text += row.version;
    // A Chinese version such as "版本1.0" is 5 UTF-16 units, so it gets the second TAB.
    text += WideLength(row.version) > kLongVersion ? "\t|" : "\t\t|";
    text += row.identifier;
    text += "\r\n";
  }
  return text;
}
