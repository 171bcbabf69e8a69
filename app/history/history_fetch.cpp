// The history request goes through the plain GET service, which exists in
// the Windows build only.
#include "app/services/service_answers.h"
#include "net/http_get.h"
#include "net/text_search.h"

HistoryAnswer FetchHistory(std::string_view appId, const HttpGetLimits& limits) {
  if (!IsAllDigits(appId)) return ReadHistoryAnswer({});
  const HttpGetResult got = HttpGetResultOf(HistoryUrl(appId), limits);
  HistoryAnswer answer = ReadHistoryAnswer(got.body);
  answer.failure = got.failure;
  return answer;
}
