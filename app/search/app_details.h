#pragma once
// What a search answer tells about an app beyond its row: the facts people
// weigh when they pick a version (who sells it, what it runs on, when the
// current version came out, how it is rated). Kept per row, shown in the
// row's tooltip and copied by "复制应用信息".
#include <string_view>

#include "net/text_types.h"

// Each field as the answer gives it (decoded GBK, cut like every value);
// empty when the answer lacks the member.
struct AppDetails {
  Text seller;            // sellerName
  Text bundleId;          // bundleId
  Text minimumOsVersion;  // minimumOsVersion
  Text releaseDate;       // currentVersionReleaseDate, else releaseDate
  Text rating;            // averageUserRating
  Text ratingCount;       // userRatingCount
  Text genre;             // primaryGenreName

  bool operator==(const AppDetails&) const = default;
};

// Labelled lines, one per fact the answer holds, joined by "\r\n"; a fact
// the answer lacks is left out, so an app without any gives empty text.
// The date shows as "YYYY-MM-DD", the rating with one decimal.
Text AppDetailsText(const AppDetails& details);
