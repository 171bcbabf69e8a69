/*
 * Builds a deterministic JSON search answer of app records, with addresses, prices, ratings,
 * device and language lists and long mixed-language text, for parsers to be measured on.
 * MakeSearchAnswer writes the envelope, appends one record per app with App, ProseApp or ListsApp
 * according to the kind, and can lay the result out again through Indented. Records are built by
 * appending to one string through helpers that each write one member followed by a comma. Every
 * random value comes from one Sequence with a fixed seed. The same arguments therefore give the
 * same text, and the order of draws decides every value after it.
 */
#include "search_answer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Chinese texts are written as u8 literals: the build turns ordinary
// literals into GBK, and the answer is UTF-8 as the service sends it.
std::string_view Utf8(std::u8string_view text) {
  // Reinterprets the UTF-8 bytes as char with no conversion; the view points into the literal,
  // which lives for the whole program.
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// A small deterministic generator, so every parser sees the same text.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t bound) {
    // A linear congruential step that wraps modulo 2^32; the low 8 bits are dropped before the
    // modulo. bound must be nonzero, and the result lies in 0..bound-1.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_;
};

// App also takes its name's suffix from here, by app index modulo 10.
const std::array<std::u8string_view, 10> kPhrases = {
    u8"一款简单好玩的休闲游戏，",
    u8"支持离线模式与云端同步。",
    u8"Play with friends around the world. ",
    u8"全新关卡持续更新，",
    u8"精美画面与流畅操作带来极致体验；",
    u8"Sync your progress across devices. ",
    u8"每日任务、成就系统和排行榜等你挑战！",
    u8"No ads, no in-app purchases. ",
    u8"专为 iPhone 和 iPad 优化。",
    u8"Fast, light and private. ",
};

const std::array<std::string_view, 12> kDevices = {
    "iPhone5s-iPhone5s",
    "iPadAir-iPadAir",
    "iPadAirCellular-iPadAirCellular",
    "iPadMiniRetina-iPadMiniRetina",
    "iPhone6-iPhone6",
    "iPhone6Plus-iPhone6Plus",
    "iPadAir2-iPadAir2",
    "iPadMini3-iPadMini3",
    "iPodTouchSixthGen-iPodTouchSixthGen",
    "iPhone6s-iPhone6s",
    "iPadPro-iPadPro",
    "iPhoneSE-iPhoneSE",
};

// None of these helpers escape anything, so names and values must already be valid JSON string
// content.
void Member(std::string& json, std::string_view name) {
  json += '"';
  json += name;
  json += "\":";
}

void TextMember(std::string& json, std::string_view name, std::string_view value) {
  // Leaves a trailing comma, as RawMember does, so each object's last member has to be written
  // without these helpers.
  Member(json, name);
  json += '"';
  json += value;
  json += "\",";
}

void RawMember(std::string& json, std::string_view name, std::string_view value) {
  Member(json, name);
  json += value;
  json += ',';
}

std::string Artwork(int app, int size) {
  // The host number cycles 1..5 with the app and the size appears twice, e.g. app 7 at size 60
  // gives is3 and 60x60bb.jpg.
  return "https://is" + std::to_string(app % 5 + 1) +
         "-ssl.mzstatic.com/image/thumb/Purple71/v4/4b/8c/1e/4b8c1e2a-3d9f-6e7a-"
         "05c1-9e2b3f4d5a6b/mzl.qwertyui.png/" +
         std::to_string(size) + "x" + std::to_string(size) + "bb.jpg";
}

void Screenshots(std::string& json, std::string_view name, int app, int count) {
  Member(json, name);
  json += '[';
  for (int shot = 0; shot < count; ++shot) {
    if (shot > 0) json += ',';
    // Each shot gets its own number, 100000 + app*10 + shot, e.g. app 3 shot 2 gives 100032, while
    // the host cycles with the shot.
    json += "\"https://is" + std::to_string(shot % 5 + 1) +
            "-ssl.mzstatic.com/image/thumb/Purple62/v4/1a/2b/3c/1a2b3c4d-5e6f-7a8b-9c0d-" +
            std::to_string(100000 + app * 10 + shot) + "/pr_source.png/392x696bb.jpg\"";
  }
  json += "],";
}

std::string Prose(Sequence& sequence, std::size_t bytes) {
  std::string prose;
  // Whole phrases are appended until the size is reached, so the text overshoots by up to one
  // phrase and its marker.
  while (prose.size() < bytes) {
    prose += Utf8(kPhrases[sequence.Next(kPhrases.size())]);
    // Three of eight draws add a line break, a bullet line or a quoted word, written as JSON
    // escapes because TextMember copies them verbatim; the rest add nothing.
    switch (sequence.Next(8)) {
      case 0:
        prose += "\\n";
        break;
      case 1:
        prose += "\\n\\u2022 ";
        break;
      case 2:
        prose += "\\\"";
        prose += Utf8(u8"新版本");
        prose += "\\\"";
        break;
      default:
        break;
    }
  }
  return prose;
}

void App(std::string& json, int app, Sequence& sequence) {
  // Derived from the index, e.g. app 2 gives 900015838, and shared by the developer address, the
  // store address and trackId.
  const std::string id = std::to_string(900000000 + app * 7919);
  const std::string name = std::string(Utf8(u8"应用")) + std::to_string(app) + " - " +
                           std::string(Utf8(kPhrases[app % kPhrases.size()]));
  const std::string store =
      "https://itunes.apple.com/cn/app/app" + std::to_string(app) + "/id" + id + "?mt=8";
  json += '{';
  Screenshots(json, "screenshotUrls", app, 5);
  Screenshots(json, "ipadScreenshotUrls", app, 5);
  RawMember(json, "appletvScreenshotUrls", "[]");
  TextMember(json, "artworkUrl60", Artwork(app, 60));
  TextMember(json, "artworkUrl512", Artwork(app, 512));
  TextMember(json, "artworkUrl100", Artwork(app, 100));
  TextMember(json, "artistViewUrl", "https://itunes.apple.com/cn/developer/dev/id" + id + "?uo=4");
  RawMember(json, "features", R"(["iosUniversal"])");
  Member(json, "supportedDevices");
  json += '[';
  // 24 to 39 names cycle through the 12 devices from the app's index onward, so names repeat
  // within a list.
  const int devices = 24 + static_cast<int>(sequence.Next(16));
  for (int device = 0; device < devices; ++device) {
    if (device > 0) json += ',';
    json += '"';
    json += kDevices[(device + app) % kDevices.size()];
    json += '"';
  }
  json += "],";
  RawMember(json, "advisories", "[]");
  RawMember(json, "isGameCenterEnabled", app % 3 == 0 ? "true" : "false");
  TextMember(json, "kind", "software");
  TextMember(json, "minimumOsVersion", "8.0");
  TextMember(json, "trackCensoredName", name);
  RawMember(json, "languageCodesISO2A", R"(["EN","FR","DE","JA","KO","ZH","ZH"])");
  // Draws are taken in member order, so moving or adding one shifts every later value, in this app
  // and in all later ones.
  TextMember(json, "fileSizeBytes", std::to_string(10000000 + sequence.Next(300000000)));
  TextMember(json, "sellerUrl", "http://www.example" + std::to_string(app) + ".com/");
  TextMember(json, "formattedPrice",
             app % 4 == 0 ? std::string(Utf8(u8"¥6.00")) : std::string(Utf8(u8"免费")));
  TextMember(json, "contentAdvisoryRating", "4+");
  RawMember(json, "averageUserRatingForCurrentVersion", "4.5");
  RawMember(json, "userRatingCountForCurrentVersion", std::to_string(sequence.Next(5000)));
  TextMember(json, "trackViewUrl", store);
  TextMember(json, "trackContentRating", "4+");
  TextMember(json, "currency", "CNY");
  RawMember(json, "averageUserRating", "4.5");
  TextMember(json, "bundleId", "com.example.app" + std::to_string(app));
  RawMember(json, "trackId", id);
  TextMember(json, "trackName", name);
  TextMember(json, "releaseDate", "2015-06-18T07:00:00Z");
  RawMember(json, "genreIds", R"(["6014", "7003", "6016", "7001"])");
  TextMember(json, "primaryGenreName", "Games");
  RawMember(json, "primaryGenreId", "6014");
  RawMember(json, "isVppDeviceBasedLicensingEnabled", "true");
  TextMember(json, "sellerName", std::string(Utf8(u8"示例网络科技有限公司")));
  TextMember(json, "currentVersionReleaseDate", "2016-11-30T02:14:07Z");
  // The release notes and the description also draw from the shared sequence, so their content
  // depends on every draw before them.
  TextMember(json, "releaseNotes", Prose(sequence, 300));
  TextMember(json, "version",
             "2." + std::to_string(app % 10) + "." + std::to_string(sequence.Next(20)));
  TextMember(json, "wrapperType", "software");
  TextMember(json, "description", Prose(sequence, 2200));
  RawMember(json, "artistId", std::to_string(300000000 + app));
  TextMember(json, "artistName", std::string(Utf8(u8"示例网络")));
  Member(json, "genres");
  json += "[\"";
  json += Utf8(u8"游戏");
  json += "\", \"";
  json += Utf8(u8"动作游戏");
  json += "\"],";
  RawMember(json, "price", app % 4 == 0 ? "6.00" : "0.00");
  Member(json, "userRatingCount");
  // The last member is written by hand so that no comma comes before the closing brace.
  json += std::to_string(sequence.Next(100000));
  json += '}';
}

// The compact JSON laid out as a pretty-printer does: each member and
// element on a line of its own, indented two spaces per level, a blank
// after each colon, empty containers left as they are.
std::string Indented(std::string_view compact) {
  std::string json;
  json.reserve(compact.size() * 3 / 2);
  int level = 0;
  // These track whether the scan is inside a string and just after a backslash there, so braces,
  // commas and colons in text are copied untouched and an escaped quote doesn't end the string.
  bool inText = false;
  bool escaped = false;
  auto newLine = [&] {
    json += '\n';
    json.append(static_cast<std::size_t>(2 * level), ' ');
  };
  // For example, {"a":[]} becomes "{", a line break, two spaces, "a": [], a line break, "}", and a
  // final line break.
  for (std::size_t at = 0; at < compact.size(); ++at) {
    const char c = compact[at];
    if (inText) {
      json += c;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inText = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inText = true;
        json += c;
        break;
      case '{':
      case '[':
        json += c;
        // An empty container stays on one line, e.g. [] stays []; advancing the index keeps its
        // closer from reaching the closing case.
        if (at + 1 < compact.size() && (compact[at + 1] == '}' || compact[at + 1] == ']')) {
          json += compact[++at];
          break;
        }
        ++level;
        newLine();
        break;
      case '}':
      case ']':
        // The level drops before the line break, so the closer lines up with the line its opener
        // began.
        --level;
        newLine();
        json += c;
        break;
      case ',':
        json += c;
        newLine();
        break;
      case ':':
        json += ": ";
        break;
      // Blanks and line breaks outside strings are dropped, including the envelope's own ones and
      // the ", \n" between records, so only the layout written here remains.
      case ' ':
      case '\n':
        break;
      default:
        json += c;
        break;
    }
  }
  json += '\n';
  return json;
}


// ---- Two answers with other proportions -----------------------------------

// An address with every "/" written "\/", as some encoders write them.
std::string EscapedSlashes(std::string_view address) {
  std::string escaped;
  // Room is reserved for about one slash in six characters; more slashes just grow the string.
  escaped.reserve(address.size() + address.size() / 6);
  for (const char c : address) {
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Sentences of a long description or release notes: mostly Chinese, some
// English, some with quotes, a link or a \u escape of their own.
const std::array<std::u8string_view, 16> kSentences = {
    u8"这是一款融合了策略、冒险与角色扮演元素的全新作品，玩家将在广阔的开放世界中自由探索。",
    u8"Build your own kingdom, recruit heroes and defend your land against waves of enemies. ",
    u8"游戏拥有超过三百个精心设计的关卡，每个关卡都有独特的机关与谜题等待你去破解。",
    u8"我们倾听每一位玩家的反馈，持续优化游戏平衡与性能表现，让每一次战斗都更加公平。",
    u8"Join millions of players worldwide and climb the global leaderboard every season. ",
    u8"全新的社交系统让你可以与好友组队、聊天、互赠礼物，一起挑战强大的世界首领。",
    u8"「限时活动」期间登录即可领取丰厚奖励，包括稀有角色、专属皮肤和大量金币。",
    u8"支持 iCloud 存档同步，在 iPhone、iPad 与 Mac 之间无缝切换，进度永不丢失。",
    u8"For support, visit https:\\/\\/support.example.com\\/help or write to us. ",
    u8"游戏内含可选的付费项目，你可以在设备的\\\"设置\\\"中关闭应用内购买功能。",
    u8"精美的手绘美术风格与原创交响乐配乐，为你带来沉浸式的视听享受。",
    u8"Offline mode lets you keep playing on the subway, on a plane or anywhere else. ",
    u8"\\u3010\\u65b0\\u7248\\u672c\\u3011\\u4fee\\u590d\\u4e86\\u82e5\\u5e72\\u5df2\\u77e5\\u95ee\\u9898\\u3002",
    u8"每周更新的剧情章节将带你揭开这片大陆背后隐藏的秘密与传说。",
    u8"Tips: tap and hold a unit to see its skills; swipe to rotate the camera. ",
    u8"感谢您的支持！如有任何问题，请通过游戏内的\\\"客服中心\\\"与我们联系。",
};

// Long text of about `bytes` bytes: sentences in paragraphs and bullet
// lists, with the escapes an encoder writes for line breaks, quotes and tabs.
std::string LongText(Sequence& sequence, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += Utf8(kSentences[sequence.Next(kSentences.size())]);
    // Two of ten draws end a paragraph, three start a bullet, dash or CRLF-and-tab line, the rest
    // add nothing; like Prose, it overshoots by up to one sentence.
    switch (sequence.Next(10)) {
      case 0:
      case 1:
        text += "\\n\\n";
        break;
      case 2:
        text += "\\n\\u2022 ";
        break;
      case 3:
        text += "\\n- ";
        break;
      case 4:
        text += "\\r\\n\\t";
        break;
      default:
        break;
    }
  }
  return text;
}

std::string ScreenshotAddress(int app, int shot, std::string_view size) {
  return "https://is" + std::to_string(shot % 5 + 1) +
         "-ssl.mzstatic.com/image/thumb/Purple" + std::to_string(110 + shot) +
         "/v4/5d/3e/9a/5d3e9a1b-7c2f-4e8d-a6b0-" + std::to_string(100000000000 + app * 37 + shot) +
         "/source/" + std::string(size) + "bb.jpg";
}

void AddressList(std::string& json, std::string_view name, int app, int count,
                 std::string_view size, bool escapeSlashes) {
  Member(json, name);
  json += '[';
  for (int shot = 0; shot < count; ++shot) {
    if (shot > 0) json += ',';
    const std::string address = ScreenshotAddress(app, shot, size);
    json += '"';
    json += escapeSlashes ? EscapedSlashes(address) : address;
    json += '"';
  }
  json += "],";
}

const std::array<std::string_view, 24> kModernDevices = {
    "iPhone5s-iPhone5s",         "iPadAir-iPadAir",
    "iPhone6-iPhone6",           "iPhone6Plus-iPhone6Plus",
    "iPhone6s-iPhone6s",         "iPhone6sPlus-iPhone6sPlus",
    "iPhoneSE-iPhoneSE",         "iPhone7-iPhone7",
    "iPhone7Plus-iPhone7Plus",   "iPhone8-iPhone8",
    "iPhone8Plus-iPhone8Plus",   "iPhoneX-iPhoneX",
    "iPhoneXS-iPhoneXS",         "iPhoneXR-iPhoneXR",
    "iPhoneXSMax-iPhoneXSMax",   "iPhone11-iPhone11",
    "iPhone11Pro-iPhone11Pro",   "iPadPro97-iPadPro97",
    "iPad71-iPad71",             "iPadMini5Cellular-iPadMini5Cellular",
    "iPodTouchSeventhGen-iPodTouchSeventhGen",
    "iPadAir3-iPadAir3",         "iPhone12ProMax-iPhone12ProMax",
    "iPadPro11Cellular-iPadPro11Cellular",
};

const std::array<std::string_view, 40> kLanguages = {
    "AR", "CA", "HR", "CS", "DA", "NL", "EN", "FI", "FR", "DE", "EL", "HE", "HI", "HU",
    "ID", "IT", "JA", "KO", "MS", "NB", "PL", "PT", "RO", "RU", "ZH", "SK", "ES", "SV",
    "TH", "ZH", "TR", "UK", "VI", "BG", "ET", "LV", "LT", "SL", "SR", "FA",
};

const std::array<std::u8string_view, 8> kAdvisories = {
    u8"Infrequent/Mild Cartoon or Fantasy Violence",
    u8"Infrequent/Mild Simulated Gambling",
    u8"Frequent/Intense Realistic Violence",
    u8"Infrequent/Mild Mature/Suggestive Themes",
    u8"偶尔/轻微的卡通或幻想暴力",
    u8"偶尔/轻微的模拟赌博",
    u8"Infrequent/Mild Profanity or Crude Humor",
    u8"Infrequent/Mild Horror/Fear Themes",
};

// The auto parameter takes arrays of string_view or u8string_view; each element's bytes are viewed
// as UTF-8 and written the same way. Indices wrap from first, so count may exceed the array and
// names then repeat.
void ShortTextList(std::string& json, std::string_view name, const auto& texts, int count,
                   int first) {
  Member(json, name);
  json += '[';
  for (int at = 0; at < count; ++at) {
    if (at > 0) json += ',';
    json += '"';
    json += Utf8(std::u8string_view(
        reinterpret_cast<const char8_t*>(std::data(texts[(first + at) % std::size(texts)])),
        std::size(texts[(first + at) % std::size(texts)])));
    json += '"';
  }
  json += "],";
}

// A number written as a service writes a rating: up to five decimals.
std::string Rating(Sequence& sequence) {
  // Ranges over 100000..499999, read as 1.00000 to 4.99999.
  const std::uint32_t hundredThousandths = 100000 + sequence.Next(400000);
  std::string rating = std::to_string(hundredThousandths / 100000) + "." +
                       std::to_string(100000 + hundredThousandths % 100000).substr(1);
  while (rating.back() == '0') rating.pop_back();
  if (rating.back() == '.') rating.pop_back();
  return rating;
}

void NumberList(std::string& json, std::string_view name, int count, Sequence& sequence,
                bool ratings) {
  Member(json, name);
  json += '[';
  for (int at = 0; at < count; ++at) {
    if (at > 0) json += ',';
    // Either form draws once per element, so both list kinds consume count draws.
    json += ratings ? Rating(sequence) : std::to_string(sequence.Next(100000));
  }
  json += "],";
}

// The members both new answers share, the addresses written with or without
// escaped slashes.
void CommonMembers(std::string& json, int app, Sequence& sequence, bool escapeSlashes) {
  // Ids start at 1000000000 here, apart from App's range, which starts at 900000000.
  const std::string id = std::to_string(1000000000 + app * 7919);
  // Only addresses pass through this; names, prices and dates are written unchanged.
  const auto address = [&](const std::string& plain) {
    return escapeSlashes ? EscapedSlashes(plain) : plain;
  };
  TextMember(json, "artworkUrl60", address(Artwork(app, 60)));
  TextMember(json, "artworkUrl512", address(Artwork(app, 512)));
  TextMember(json, "artworkUrl100", address(Artwork(app, 100)));
  TextMember(json, "artistViewUrl",
             address("https://apps.apple.com/cn/developer/studio/id" + id + "?uo=4"));
  RawMember(json, "isGameCenterEnabled", app % 3 == 0 ? "true" : "false");
  TextMember(json, "kind", "software");
  TextMember(json, "minimumOsVersion", app % 2 == 0 ? "11.0" : "9.0");
  TextMember(json, "fileSizeBytes", std::to_string(20000000 + sequence.Next(900000000)));
  TextMember(json, "sellerUrl", address("https://www.studio" + std::to_string(app) + ".cn/"));
  TextMember(json, "formattedPrice",
             app % 4 == 0 ? std::string(Utf8(u8"¥12.00")) : std::string(Utf8(u8"免费")));
  TextMember(json, "contentAdvisoryRating", app % 2 == 0 ? "12+" : "4+");
  // These draws come in a fixed order inside the shared block, so ProseApp and ListsApp take the
  // same number of draws here.
  RawMember(json, "averageUserRatingForCurrentVersion", Rating(sequence));
  RawMember(json, "userRatingCountForCurrentVersion", std::to_string(sequence.Next(90000)));
  TextMember(json, "trackViewUrl",
             address("https://apps.apple.com/cn/app/id" + id + "?uo=4&mt=8"));
  TextMember(json, "currency", "CNY");
  RawMember(json, "averageUserRating", Rating(sequence));
  TextMember(json, "bundleId", "cn.studio" + std::to_string(app) + ".game");
  RawMember(json, "trackId", id);
  TextMember(json, "releaseDate", "2018-03-21T07:00:00Z");
  TextMember(json, "primaryGenreName", "Games");
  RawMember(json, "primaryGenreId", "6014");
  TextMember(json, "sellerName", std::string(Utf8(u8"上海示例互动娱乐有限公司")));
  TextMember(json, "currentVersionReleaseDate", "2020-08-05T09:31:44Z");
  TextMember(json, "version", std::to_string(1 + app % 5) + "." + std::to_string(sequence.Next(30)) +
                                  "." + std::to_string(sequence.Next(10)));
  TextMember(json, "wrapperType", "software");
  RawMember(json, "artistId", std::to_string(1200000000 + app));
  TextMember(json, "artistName", std::string(Utf8(u8"示例互动")));
  RawMember(json, "price", app % 4 == 0 ? "12.00" : "0.00");
  RawMember(json, "userRatingCount", std::to_string(sequence.Next(900000)));
}

// Heavy in long text: a description of about 4 KB and release notes of
// about 1.3 KB of mostly Chinese UTF-8 with escapes, every address written
// with "\/", few lists.
void ProseApp(std::string& json, int app, Sequence& sequence) {
  // The name carries literal backslash-quote pairs, so it reaches the JSON as escaped quotes
  // inside the string.
  const std::string name = std::string(Utf8(u8"王国纪元")) + std::to_string(app) + " - " +
                           std::string(Utf8(u8"\\\"策略\\\"冒险手游"));
  json += '{';
  AddressList(json, "screenshotUrls", app, 5, "392x696", true);
  AddressList(json, "ipadScreenshotUrls", app, 4, "576x768", true);
  RawMember(json, "appletvScreenshotUrls", "[]");
  RawMember(json, "features", R"(["iosUniversal"])");
  // 12 to 19 names from the 24, starting at the app's index.
  ShortTextList(json, "supportedDevices", kModernDevices, 12 + static_cast<int>(sequence.Next(8)),
                app);
  ShortTextList(json, "advisories", kAdvisories, 2, app);
  ShortTextList(json, "languageCodesISO2A", kLanguages, 3, app);
  TextMember(json, "trackCensoredName", name);
  TextMember(json, "trackName", name);
  // LongText draws after the lists, so changing a list's length changes the text that follows.
  TextMember(json, "releaseNotes", LongText(sequence, 900));
  TextMember(json, "description", LongText(sequence, 2400));
  CommonMembers(json, app, sequence, true);
  RawMember(json, "genreIds", R"(["6014","7017"])");
  Member(json, "genres");
  json += "[\"";
  json += Utf8(u8"游戏");
  json += "\",\"";
  json += Utf8(u8"策略游戏");
  // genres is this object's last member, so it is closed without a comma.
  json += "\"]";
  json += '}';
}

// Heavy in lists: about 90 device names, 40 language codes, screenshot
// addresses, numbers in lists, plain addresses, a short description.
void ListsApp(std::string& json, int app, Sequence& sequence) {
  const std::string name = std::string(Utf8(u8"记账本")) + std::to_string(app);
  json += '{';
  AddressList(json, "screenshotUrls", app, 6, "392x696", false);
  AddressList(json, "ipadScreenshotUrls", app, 5, "576x768", false);
  AddressList(json, "appletvScreenshotUrls", app, 1, "800x500", false);
  // A temporary array works here because ShortTextList copies every element into json before it
  // returns.
  ShortTextList(json, "features", std::array<std::string_view, 2>{"iosUniversal", "gameCenter"}, 2,
                0);
  ShortTextList(json, "supportedDevices", kModernDevices,
                40 + static_cast<int>(sequence.Next(16)), app);
  ShortTextList(json, "advisories", kAdvisories, 1 + static_cast<int>(sequence.Next(4)), app);
  ShortTextList(json, "languageCodesISO2A", kLanguages, 20 + static_cast<int>(sequence.Next(12)),
                app);
  NumberList(json, "userRatingHistogram", 5, sequence, false);
  // Five plain counts for the histogram, then twelve ratings, each with draws of its own.
  NumberList(json, "dailyAverageRatings", 12, sequence, true);
  TextMember(json, "trackCensoredName", name);
  TextMember(json, "trackName", name);
  TextMember(json, "releaseNotes", LongText(sequence, 150));
  TextMember(json, "description", LongText(sequence, 500));
  CommonMembers(json, app, sequence, false);
  ShortTextList(json, "genreIds",
                std::array<std::string_view, 6>{"6014", "7017", "6016", "7001", "6017", "7003"},
                6, app);
  ShortTextList(json, "genres",
                std::array<std::u8string_view, 6>{u8"游戏", u8"策略游戏", u8"娱乐", u8"动作游戏",
                                                  u8"教育", u8"冒险游戏"},
                6, app);
  Member(json, "ratingsByVersion");
  json += '[';
  for (int version = 0; version < 6; ++version) {
    if (version > 0) json += ',';
    // Each nested object is written inline with no trailing comma; the list then closes without
    // one, as the record's last member.
    json += "{\"version\":\"" + std::to_string(1 + version) + ".0\",\"rating\":" +
            Rating(sequence) + ",\"count\":" + std::to_string(sequence.Next(20000)) + "}";
  }
  json += ']';
  json += '}';
}

}  // namespace

std::string MakeSearchAnswer(int apps, AnswerForm form, AnswerKind kind) {
  // A fresh generator on each call, so repeated calls with the same arguments give identical text.
  Sequence sequence(20161201u);
  // The envelope keeps its own line breaks and spaces in the compact form; Indented drops them and
  // lays out the whole answer again.
  std::string json = "\n\n\n{\n \"resultCount\":" + std::to_string(apps) + ",\n \"results\": [\n";
  for (int app = 0; app < apps; ++app) {
    if (app > 0) json += ", \n";
    switch (kind) {
      case AnswerKind::kStore:
        App(json, app, sequence);
        break;
      case AnswerKind::kProse:
        ProseApp(json, app, sequence);
        break;
      case AnswerKind::kLists:
        ListsApp(json, app, sequence);
        break;
    }
  }
  json += "]\n}\n\n\n";
  // Indenting runs over the finished text, so it covers the envelope and every record kind alike.
  return form == AnswerForm::kIndented ? Indented(json) : json;
}
