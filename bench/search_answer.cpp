#include "search_answer.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// Chinese texts are written as u8 literals: the build turns ordinary
// literals into GBK, and the answer is UTF-8 as the service sends it.
std::string_view Utf8(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// A small deterministic generator, so every parser sees the same text.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_;
};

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

void Member(std::string& json, std::string_view name) {
  json += '"';
  json += name;
  json += "\":";
}

void TextMember(std::string& json, std::string_view name, std::string_view value) {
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
    json += "\"https://is" + std::to_string(shot % 5 + 1) +
            "-ssl.mzstatic.com/image/thumb/Purple62/v4/1a/2b/3c/1a2b3c4d-5e6f-7a8b-9c0d-" +
            std::to_string(100000 + app * 10 + shot) + "/pr_source.png/392x696bb.jpg\"";
  }
  json += "],";
}

std::string Prose(Sequence& sequence, std::size_t bytes) {
  std::string prose;
  while (prose.size() < bytes) {
    prose += Utf8(kPhrases[sequence.Next(kPhrases.size())]);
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
  bool inText = false;
  bool escaped = false;
  auto newLine = [&] {
    json += '\n';
    json.append(static_cast<std::size_t>(2 * level), ' ');
  };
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
        if (at + 1 < compact.size() && (compact[at + 1] == '}' || compact[at + 1] == ']')) {
          json += compact[++at];
          break;
        }
        ++level;
        newLine();
        break;
      case '}':
      case ']':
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

}  // namespace

std::string MakeSearchAnswer(int apps, AnswerForm form) {
  Sequence sequence(20161201u);
  std::string json = "\n\n\n{\n \"resultCount\":" + std::to_string(apps) + ",\n \"results\": [\n";
  for (int app = 0; app < apps; ++app) {
    if (app > 0) json += ", \n";
    App(json, app, sequence);
  }
  json += "]\n}\n\n\n";
  return form == AnswerForm::kIndented ? Indented(json) : json;
}
