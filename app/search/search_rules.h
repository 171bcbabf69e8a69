#pragma once
// The rules of a search that do not depend on the window: the request to the
// App Store search service, the answer file name, how a row is written, which
// rows the hide-paid option keeps, and the status texts.
#include <cstdint>
#include <string_view>

#include "net/exchange_failure.h"
#include "net/text_types.h"

// One app of a search answer; only these six fields are ever filled or read.
struct SearchResult {
  Text name;
  Text version;
  Text storePageAddress;
  std::int64_t sizeInBytes = 0;
  Text price;
  Text artworkAddress;
};

// The local date and time the answer file name is made from.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// The most apps a search asks the service for ("搜索更多内容").
inline constexpr std::int32_t kMostSearchResults = 200;

// The request address on the service at `base` (scheme://host[:port]; a
// base without a scheme is asked over HTTPS).
Text BuildSearchUrl(std::string_view keyword, bool searchMore);
Text BuildSearchUrl(std::string_view keyword, bool searchMore, std::string_view base);

// The lookup of one app by its number on the service at `base` (or the
// search service's); its answer has the shape of a search answer.
Text BuildLookupUrl(std::string_view appId);
Text BuildLookupUrl(std::string_view appId, std::string_view base);

Text AnswerFileName(const LocalDateTime& time);

// Decimal megabytes rounded half away from zero to one place: "123.5", "12", "0".
Text SizeText(std::int64_t sizeInBytes);

bool IsRowShown(std::string_view price, bool hidePaid);

Text SearchingStatus(std::string_view keyword);
Text ResultStatus(std::string_view keyword, std::int32_t count, bool hidePaid, std::int32_t shown);
// The status after the user stopped the search for `keyword`.
Text StoppedStatus(std::string_view keyword);

// Texts of the search button and the status line.
inline constexpr std::string_view kSearchButtonIdle = "开始搜索";
// While a search runs the button stops it, and says so.
inline constexpr std::string_view kSearchButtonBusy = "停止搜索";
inline constexpr std::string_view kSearchFailedStatus = "搜索出错，请重试！";
inline constexpr std::string_view kSearchUnreachableStatus = "无法连接搜索服务，请检查网络后重试！";
inline constexpr std::string_view kSearchTimedOutStatus = "搜索服务响应超时，请稍后重试！";
inline constexpr std::string_view kSearchBusyStatus = "搜索服务繁忙，请稍等片刻再试！";
// Followed by the wait the service named and "后再试！".
inline constexpr std::string_view kSearchBusyWaitStart = "搜索服务繁忙，请";

// The status of a search that brought no answer: kSearchFailedStatus, or
// what failed when that is told apart.
Text SearchFailedStatus(const ExchangeFailure& failure);
// The word a free app's price text contains.
inline constexpr std::string_view kFreePriceMarker = "免费";
