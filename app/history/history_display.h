#pragma once
// What a history run reads and shows on its window: the selected result
// row, the history view with its heading and list, the status line. The
// main window implements it with its controls; a test can stand in for it.
#include <string_view>

#include "app/services/service_answers.h"
#include "net/text_types.h"

class HistoryDisplay {
 public:
  virtual ~HistoryDisplay() = default;

  // The selected result row's store page address and app name; empty
  // without a selected row.
  virtual Text SelectedStoreAddress() = 0;
  virtual Text SelectedAppName() = 0;

  // Tells the user that no app is selected or its address names none, and
  // waits until they have read it.
  virtual void ShowNoAppMessage() = 0;
  // Opens the history view for a new answer: its rows removed, the window
  // widened, the list reachable by the keyboard.
  virtual void OpenHistoryView() = 0;
  // The history heading: "【历史版本】" and the app's name.
  virtual void SetHeading(std::string_view heading) = 0;
  virtual void AddVersionRow(const HistoryVersion& version) = 0;

  virtual Text Status() = 0;
  virtual void SetStatus(std::string_view status) = 0;

  // Handles the window messages that are waiting (the new row is painted),
  // without waiting for more. False when the window is gone or the program
  // is quitting: the run must not touch the display again.
  virtual bool HandlePendingMessages() = 0;
};
