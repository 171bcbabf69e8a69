#pragma once
// The history's display on the main window: the result list's selected
// row, the history heading and list beyond the window's first right edge,
// which the view brings into sight by widening the window to 900 pixels,
// and the status line.
#include <windows.h>

#include "app/history/history_display.h"
#include "app/main_window/main_window_controls.h"

inline constexpr int kHistoryViewWidth = 900;
inline constexpr int kHistoryViewHeight = 500;

class MainWindowHistoryDisplay : public HistoryDisplay {
 public:
  explicit MainWindowHistoryDisplay(MainWindowControls& controls) : controls_(controls) {}

  void SetWindow(HWND window) { window_ = window; }

  Text SelectedStoreAddress() override;
  Text SelectedAppName() override;
  void ShowNoAppMessage() override;
  void OpenHistoryView() override;
  void SetHeading(std::string_view heading) override;
  void AddVersionRow(const HistoryVersion& version) override;
  Text Status() override;
  void SetStatus(std::string_view status) override;
  bool HandlePendingMessages() override;

 private:
  Text SelectedResultCell(int column);

  MainWindowControls& controls_;
  HWND window_ = nullptr;
};
