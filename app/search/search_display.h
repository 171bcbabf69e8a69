#pragma once
// What a search run reads and shows on its window: the keyword box, the two
// options, the status line, the search button, the result list with its
// icons, and the answer timer. The main window implements it with its
// controls; a test can stand in for it.
#include <cstdint>
#include <string_view>

#include "app/search/search_rules.h"
#include "net/text_types.h"

class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;

  virtual Text Keyword() = 0;
  virtual bool HidePaidChecked() = 0;
  virtual bool SearchMoreChecked() = 0;

  virtual void SetStatus(std::string_view status) = 0;
  // Busy: the search button reads "停止搜索" (a click on it stops the
  // search) and the keyword box is disabled. Not busy: "开始搜索", the
  // keyword box enabled.
  virtual void ShowBusy(bool busy) = 0;
  // Removes every row of the result list and every image of its image list.
  virtual void ClearResults() = 0;
  // Adds row `row` (its number as item text) with the result's name,
  // version, price, size text and store page address, and the placeholder
  // as image row − 1 in the name column.
  virtual void AddResultRow(std::int32_t row, const SearchResult& result) = 0;
  // Selects row `row` of the result list (a lookup's only row).
  virtual void SelectResultRow(std::int32_t row) = 0;

  // The answer timer: a tick every 100 ms reaches SearchRun::OnAnswerTimer.
  virtual void StartAnswerTimer() = 0;
  virtual void StopAnswerTimer() = 0;

  // Handles the window messages that are waiting (the new row is painted),
  // without waiting for more. False when the window is gone or the program
  // is quitting: the search must not touch the display again.
  virtual bool HandlePendingMessages() = 0;
};
