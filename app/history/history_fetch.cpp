// The history request goes through the plain GET service, which exists in
// the Windows build only.
#include "app/services/service_answers.h"
#include "net/http_get.h"
#include "net/text_search.h"

HistoryAnswer FetchHistory(std::string_view appId, const HttpGetLimits& limits) {
  const Bytes answer = IsAllDigits(appId) ? HttpGet(HistoryUrl(appId), limits) : Bytes{};
  return ReadHistoryAnswer(answer);
}
