/*
 * Builds what a search needs that has nothing to do with the window: request addresses, the answer
 * file name, row size text, the hide-paid filter and the status lines. The URL builders normalise
 * the base with ServiceBase, then append the URL-encoded keyword or app number and fixed store
 * parameters. The one-argument forms use SearchBase(). Every status text quotes the keyword
 * through KeywordForStatus, so a long keyword is cut on whole characters.
 */
#include "app/search/search_rules.h"

#include <cstdio>

#include "app/services/failure_status.h"
#include "app/services/service_address.h"
#include "net/text_encoding.h"
#include "net/text_search.h"
#include "net/url_encoding.h"

namespace {

// The keyword as the status texts quote it: at most 40 bytes, cut between
// characters so the closing quote that follows is never garbled.
std::string_view KeywordForStatus(std::string_view keyword) {
  return LeftWholeCharacters(keyword, 40);
}

}  // namespace

Text BuildSearchUrl(std::string_view keyword, bool searchMore) {
  return BuildSearchUrl(keyword, searchMore, SearchBase());
}

Text BuildSearchUrl(std::string_view keyword, bool searchMore, std::string_view base) {
  Text url = ServiceBase(base);
  url += "/search?term=";
  url += UrlEncode(keyword);
  // "Search more" asks for kMostSearchResults apps and does not exclude explicit apps. Otherwise
  // the request sets explicit=no and a limit of 50.
  url += searchMore ? "&country=cn&entity=software&limit=" + std::to_string(kMostSearchResults)
                    : "&country=cn&entity=software&explicit=no&limit=50";
  return url;
}

Text BuildLookupUrl(std::string_view appId) {
  return BuildLookupUrl(appId, SearchBase());
}

Text BuildLookupUrl(std::string_view appId, std::string_view base) {
  Text url = ServiceBase(base);
  url += "/lookup?id=";
  url += UrlEncode(appId);
  url += "&country=cn&entity=software";
  return url;
}

Text AnswerFileName(const LocalDateTime& time) {
  char stamp[64];
  // Month, day, hour and minute are zero-padded, so 5 Dec 2016 13:07 gives "201612051307" and the
  // name "Veviv_Udede_201612051307.TmP".
  std::snprintf(stamp, sizeof stamp, "%d%02d%02d%02d%02d", time.year, time.month, time.day,
                time.hour, time.minute);
  return Text("Veviv_Udede_") + stamp + ".TmP";
}

Text SizeText(std::int64_t sizeInBytes) {
  // Integer tenths of a megabyte, so the half rounds exactly and sizes of
  // 2 GB and more do not overflow.
  const bool negative = sizeInBytes < 0;
  // The value is negated in unsigned arithmetic, so the most negative int64 does not overflow.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(sizeInBytes)
                                           : static_cast<std::uint64_t>(sizeInBytes);
  // Adding half of 100,000 before dividing rounds to the nearest tenth. For example, 123,456,789
  // bytes gives 123,506,789 / 100,000 = 1235 tenths, shown as "123.5". 12,000,000 gives 120
  // tenths, shown as "12" with no decimal.
  const std::uint64_t tenths = (magnitude + 50'000) / 100'000;
  // A negative size that rounds to zero tenths shows "0", not "-0".
  Text text = (negative && tenths != 0) ? "-" : "";
  text += std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

bool IsRowShown(std::string_view price, bool hidePaid) {
  // Whole characters only: the bytes of "免费" also occur across the
  // characters of other prices.
  return !hidePaid || FindText(price, kFreePriceMarker) != -1;
}

Text SearchingStatus(std::string_view keyword) {
  Text status = "正在搜索“";
  status += KeywordForStatus(keyword);
  status += "”相关应用，请稍等...";
  return status;
}

Text StoppedStatus(std::string_view keyword) {
  Text status = "已停止搜索“";
  status += KeywordForStatus(keyword);
  status += "”相关应用";
  return status;
}

Text ResultStatus(std::string_view keyword, std::int32_t count, bool hidePaid, std::int32_t shown) {
  Text status = "本次搜索共搜到“";
  status += KeywordForStatus(keyword);
  status += "”相关应用 ";
  status += std::to_string(count);
  status += " 个";
  if (hidePaid) {
    status += "，其中免费应用共";
    status += std::to_string(shown);
    status += "个";
  }
  return status;
}

Text SearchFailedStatus(const ExchangeFailure& failure) {
  // The five texts go to FailureStatus, which picks the one that fits the kind of failure.
  return FailureStatus({kSearchFailedStatus, kSearchUnreachableStatus, kSearchTimedOutStatus,
                        kSearchBusyStatus, kSearchBusyWaitStart},
                       failure);
}
