#pragma once
// The download menu of the caption's menu button: a heading and the pages
// where the desktop store client and other tools are downloaded.
#include <array>
#include <string_view>

struct DownloadLink {
  std::string_view label;
  std::string_view address;
};

// The menu's first item, disabled: it names what the others lead to.
inline constexpr std::string_view kDownloadMenuHeading = "点击进入下载页面";

inline constexpr std::array<DownloadLink, 5> kDownloadLinks{{
    {"iTunes12.3.2.35 x86",
     "https://secure-appldnld.apple.com/itunes12/"
     "031-46283-20151221-B980AF46-A818-11E5-BD92-41FB9FDF2184/iTunesSetup.exe"},
    {"iTunes12.3.2.35 x64",
     "https://secure-appldnld.apple.com/itunes12/"
     "031-46286-20151221-B980274C-A818-11E5-B5C0-42FB9FDF2184/iTunes6464Setup.exe"},
    {"Fiddler（v4.6.1.5）",
     "http://www.bing.com/search?q=Fiddler+(v4.6.1.5)_%E6%B1%89%E5%8C%96%E7%89%88"},
    {"www.itools.cn 手机助手", "http://www.itools.cn/"},
    {"itools APP限免查看", "http://m.itools.cn/free/index?dev=iphone"},
}};
