#include "app/program/application.h"

#include "app/services/service_answers.h"

Application::Application() {
  // The two documents are the process-wide objects between the history list
  // and the search's session in the program's order; they live until exit.
  HistoryDocument();
  SearchDocument();
  search_.SetDisplay(&display_);
  history_.SetDisplay(&historyDisplay_);
}

Application::~Application() = default;

LRESULT Application::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kAnswerTimerId) return -1;
      search_.OnAnswerTimer();
      return 0;
    case WM_KEYDOWN:
      // Escape stops a running search, whichever control has the focus.
      return wParam == VK_ESCAPE && search_.StopSearch() ? 0 : -1;
    case WM_CLOSE:
      // The close animation handles the messages that come meanwhile: no
      // answer tick may start filling a window that goes.
      search_.AbandonWaitingAnswer();
      return -1;
    case kMsgIconArrived:
      if (const std::unique_ptr<IconArrival> arrival = icons_.Receive(wParam, lParam)) {
        ApplyIcon(*arrival);
      }
      return 0;
    case kMsgOpenHistory:
      OpenHistoryOfRow(wParam);
      return 0;
    default:
      return -1;
  }
}

void Application::ApplyIcon(const IconArrival& arrival) {
  const int index = arrival.row - 1;
  const bool replaced =
      arrival.picture.bitmap
          ? controls_.resultImages.ReplaceBitmap(arrival.picture.bitmap.get(), index)
          : controls_.resultImages.ReplaceIcon(arrival.picture.icon.get(), index);
  // The row keeps its placeholder when the image list refused the picture.
  if (replaced) controls_.resultList.SetCellImage(arrival.row, kResultNameColumn, index, true);
}

HistoryAnswer Application::FetchVersions(std::string_view appId) {
  HttpGetLimits limits = historyLimits_;
  limits.handleMessages = true;
  return FetchHistory(appId, limits);
}
