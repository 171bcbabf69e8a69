// The history request goes through the plain GET service, which exists in
// the Windows build only.
#include "app/service_answers.h"
#include "net/http_get.h"

HistoryAnswer FetchHistory(std::string_view appId, const HttpGetLimits& limits) {
  const bool usableId =
      !appId.empty() && appId.find_first_not_of("0123456789") == std::string_view::npos;
  const Bytes answer = usableId ? HttpGet(HistoryUrl(appId), limits) : Bytes{};
  return ReadHistoryAnswer(answer);
}
