#pragma once
// The search's display on the main window: the keyword box, the options,
// the status line, the search button and the result list with its image
// list, and the answer timer "timer1" on the main window.
#include <windows.h>

#include "app/main_window/main_window_controls.h"
#include "app/search/search_display.h"

// The identifier of the answer timer on the main window. Controls' timers
// carry their addresses, which are never this small.
inline constexpr UINT_PTR kAnswerTimerId = 1;

class MainWindowSearchDisplay : public SearchDisplay {
 public:
  explicit MainWindowSearchDisplay(MainWindowControls& controls) : controls_(controls) {}

  void SetWindow(HWND window) { window_ = window; }

  Text Keyword() override;
  bool HidePaidChecked() override;
  bool SearchMoreChecked() override;
  void SetStatus(std::string_view status) override;
  void ShowBusy(bool busy) override;
  void ClearResults() override;
  void AddResultRow(std::int32_t row, const SearchResult& result) override;
  void SelectResultRow(std::int32_t row) override;
  void StartAnswerTimer() override;
  void StopAnswerTimer() override;
  bool HandlePendingMessages() override;

 private:
  MainWindowControls& controls_;
  HWND window_ = nullptr;
  bool keywordHadFocus_ = false;
};
