#include "app/main_window/main_window_search_display.h"

#include "app/program/pending_messages.h"
#include "app/search/search_run.h"
#include "ui/framework/embedded_images.h"
#include "ui/framework/window.h"

Text MainWindowSearchDisplay::Keyword() {
  return controls_.keywordBox.Text();
}

bool MainWindowSearchDisplay::HidePaidChecked() {
  return (controls_.hidePaid.Checked() & 1) != 0;
}

bool MainWindowSearchDisplay::SearchMoreChecked() {
  return (controls_.searchMore.Checked() & 1) != 0;
}

void MainWindowSearchDisplay::SetStatus(std::string_view status) {
  controls_.statusLine.Caption(Text(status));
}

void MainWindowSearchDisplay::ShowBusy(bool busy) {
  Ex_Edit& keywordBox = controls_.keywordBox;
  // Disabling takes the focus; a search started by Enter gives it back so
  // that Enter can search again.
  if (busy) keywordHadFocus_ = keywordBox.HasFocus();
  // The button stays enabled: while busy, a click on it stops the search.
  controls_.searchButton.Caption(Text(busy ? kSearchButtonBusy : kSearchButtonIdle));
  keywordBox.Disabled(busy ? 1 : 0);
  if (!busy && keywordHadFocus_) {
    if (Ex_Window* window = Ex_Window::FromHandle(window_))
      window->SetFocusControl(&keywordBox, false);
    keywordHadFocus_ = false;
  }
}

void MainWindowSearchDisplay::ClearResults() {
  controls_.resultList.Clear();
  controls_.resultImages.RemoveAll();
}

void MainWindowSearchDisplay::AddResultRow(std::int32_t row, const SearchResult& result) {
  Ex_ListView& list = controls_.resultList;
  // The row is painted once, when its last cell is set.
  list.AddItem(std::nullopt, std::to_string(row));
  list.SetItemText(row, kResultNameColumn, result.name, false);
  list.SetItemText(row, kResultVersionColumn, result.version, false);
  list.SetItemText(row, kResultPriceColumn, result.price, false);
  list.SetItemText(row, kResultSizeColumn, SizeText(result.sizeInBytes), false);
  list.SetItemText(row, kResultStorePageColumn, result.storePageAddress, false);
  // Rows and images are added in step: the placeholder becomes image row − 1.
  controls_.resultImages.AddImage(embedded_images::ResultIconPlaceholderGif());
  list.SetCellImage(row, kResultNameColumn, row - 1, true);
}

void MainWindowSearchDisplay::SelectResultRow(std::int32_t row) {
  controls_.resultList.SelectedIndex(row);
}

void MainWindowSearchDisplay::StartAnswerTimer() {
  SetTimer(window_, kAnswerTimerId, kAnswerTimerPeriodMs, nullptr);
}

void MainWindowSearchDisplay::StopAnswerTimer() {
  KillTimer(window_, kAnswerTimerId);
}

bool MainWindowSearchDisplay::HandlePendingMessages() {
  return ::HandlePendingMessages(window_);
}
