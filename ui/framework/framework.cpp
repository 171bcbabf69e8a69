#include "ui/framework/framework.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "net/code_page.h"
#include "ui/framework/caption_button.h"
#include "ui/framework/gdi_handles.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr char kSongTi[] = "宋体";
constexpr WORD kProgramIconResource = 129;

// The process-wide objects. They are never released: GDI+ stays started and
// the font, cursor and class serve every window until the process ends.
struct FrameworkObjects {
  bool started = false;
  ULONG_PTR gdiplusToken = 0;
  int osMajorVersion = 0;
  GpFont* defaultFont = nullptr;
  HCURSOR defaultCursor = nullptr;
  HICON defaultClassIcon = nullptr;
};

FrameworkObjects& Objects() {
  static FrameworkObjects objects;
  return objects;
}

// The process environment block's version field sits at different offsets
// in 32- and 64-bit processes; RtlGetVersion reports the same on both.
int ReadOsMajorVersion() {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return 0;
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (!rtlGetVersion) return 0;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (rtlGetVersion(&info) != 0) return 0;
  return static_cast<int>(info.dwMajorVersion);
}

// Chinese families by their Chinese and their Latin names, the ones Windows
// brings first.
constexpr std::pair<const char*, const char*> kChineseFamilies[] = {
    {"宋体", "SimSun"},          {"新宋体", "NSimSun"},     {"微软雅黑", "Microsoft YaHei"},
    {"黑体", "SimHei"},          {"楷体", "KaiTi"},         {"仿宋", "FangSong"},
    {"等线", "DengXian"},
};
// Chinese families of other systems and of the packages Wine users install.
constexpr const char* kOtherChineseFamilies[] = {
    "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC",
    "Source Han Sans SC", "Source Han Serif SC", "Droid Sans Fallback", "AR PL UMing CN",
    "AR PL UKai CN",     "PingFang SC",
};

// Face name of a system UI font as the system gives it; empty when the
// system does not answer.
Text SystemUiFaceName(SystemUiFont which) {
  // The record without the padded-border field, the layout every Windows
  // version accepts.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return {};
  const LOGFONTW& font = which == SystemUiFont::kMenu      ? metrics.lfMenuFont
                         : which == SystemUiFont::kMessage ? metrics.lfMessageFont
                                                           : metrics.lfCaptionFont;
  return FromWindowsWide(std::wstring_view(font.lfFaceName), kCodePageGbk);
}

// Whether the face has glyphs of its own for Chinese text (a family can
// exist and still draw every Chinese character as an empty box).
bool DrawsChinese(const Text& faceName) {
  const std::wstring face = ToWindowsWide(faceName);
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW request{};
  request.lfHeight = -12;
  request.lfCharSet = DEFAULT_CHARSET;
  face.copy(request.lfFaceName, face.size());
  const GdiObject<HFONT> font(CreateFontIndirectW(&request));
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  if (!font || !dc) return false;
  const HGDIOBJ previous = SelectObject(dc.get(), font.get());
  WORD glyphs[2] = {};
  const DWORD converted =
      GetGlyphIndicesW(dc.get(), L"\u4E2D\u6587", 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc.get(), previous);
  return converted == 2 && glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF;
}

GdiplusFontFamily FamilyFromName(const Text& name) {
  GpFontFamily* family = nullptr;
  const std::wstring wide = ToWindowsWide(name);
  if (GdipCreateFontFamilyFromName(wide.c_str(), nullptr, &family) != Ok) {
    if (family) GdipDeleteFontFamily(family);
    return nullptr;
  }
  return GdiplusFontFamily(family);
}

GdiplusFont FontOfFamily(GpFontFamily* family, float size, int style) {
  GpFont* font = nullptr;
  if (GdipCreateFont(family, size, style, UnitPixel, &font) != Ok) {
    if (font) GdipDeleteFont(font);
    return nullptr;
  }
  return GdiplusFont(font);
}

}  // namespace

void StartFramework() {
  FrameworkObjects& objects = Objects();
  if (objects.started) return;
  objects.started = true;
  GdiplusStartupInput input{};
  input.GdiplusVersion = 1;
  GdiplusStartup(&objects.gdiplusToken, &input, nullptr);
  objects.osMajorVersion = ReadOsMajorVersion();
  objects.defaultFont = CreateDefaultFont().release();
  objects.defaultCursor = LoadCursorW(nullptr, IDC_ARROW);
  PrepareCaptionButtonSkin();
  // Each window's tooltip is a common control.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFrameClass();
  // The windows hand out their accessible objects through COM marshalling,
  // which needs the UI thread in an apartment of its own for the process's
  // life; the shell's open call and OleLoadPicture there need COM too. Never
  // left, like the rest of the framework: a release at exit would come after
  // the last window, while a client may still hold one of its objects. A
  // thread already in a multithreaded apartment keeps it, which serves too.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

int OsMajorVersion() {
  return Objects().osMajorVersion;
}
GpFont* DefaultFont() {
  return Objects().defaultFont;
}
HCURSOR DefaultCursor() {
  return Objects().defaultCursor;
}
HICON DefaultClassIcon() {
  return Objects().defaultClassIcon;
}

bool RegisterFrameClass(std::optional<Text> className, std::optional<UINT> style,
                        std::optional<HICON> icon, std::optional<HCURSOR> cursor,
                        WNDPROC windowProcedure) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  const std::wstring name = ToWindowsWide(className.value_or(kFrameClassName));
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = style.value_or(CS_DBLCLKS);
  windowClass.lpfnWndProc = windowProcedure ? windowProcedure : FrameWindowProcForwarder;
  windowClass.hInstance = module;
  windowClass.hIcon = icon ? *icon : LoadIconW(module, MAKEINTRESOURCEW(kProgramIconResource));
  windowClass.hCursor = cursor ? *cursor : Objects().defaultCursor;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = name.c_str();
  Objects().defaultClassIcon = windowClass.hIcon;
  return RegisterClassExW(&windowClass) != 0;
}

LRESULT CALLBACK FrameWindowProcForwarder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

GdiplusFont CreateDefaultFont() {
  return CreateFontWithFallback(kSongTi, 12.0f);
}

GdiplusFont CreateFontWithFallback(const Text& familyName, float sizeInPixels) {
  std::vector<Text> candidates;
  const auto add = [&candidates](const Text& name) {
    if (!name.empty() && std::find(candidates.begin(), candidates.end(), name) == candidates.end())
      candidates.push_back(name);
  };
  add(familyName);
  for (const auto& [chinese, latin] : kChineseFamilies) {
    if (familyName == chinese) add(latin);
  }
  for (const auto& [chinese, latin] : kChineseFamilies) {
    add(chinese);
    add(latin);
  }
  for (const char* name : kOtherChineseFamilies) add(name);
  for (SystemUiFont which : {SystemUiFont::kMessage, SystemUiFont::kCaption, SystemUiFont::kMenu})
    add(SystemUiFaceName(which));
  for (const Text& candidate : candidates) {
    GdiplusFontFamily family = FamilyFromName(candidate);
    if (family && DrawsChinese(candidate))
      return FontOfFamily(family.get(), sizeInPixels, FontStyleRegular);
  }
  // Without any Chinese family, Latin text at least: the first system font
  // that exists, else the one GDI+ always has.
  for (SystemUiFont which : {SystemUiFont::kMessage, SystemUiFont::kCaption, SystemUiFont::kMenu}) {
    GdiplusFontFamily family = FamilyFromName(SystemUiFaceName(which));
    if (family) return FontOfFamily(family.get(), sizeInPixels, FontStyleRegular);
  }
  GpFontFamily* generic = nullptr;
  if (GdipGetGenericFontFamilySansSerif(&generic) != Ok || !generic) return nullptr;
  GdiplusFontFamily owned(generic);
  return FontOfFamily(owned.get(), sizeInPixels, FontStyleRegular);
}

Text SystemUiFontName(SystemUiFont which) {
  Text face = SystemUiFaceName(which);
  if (face.empty()) return kSongTi;
  if (face == "Tahoma") face = kSongTi;
  if (!CreateFontByName(face, 12.0f, FontStyleRegular)) return kSongTi;
  return face;
}

GdiplusFont CreateFontByName(const Text& familyName, float sizeInPixels, int style) {
  GdiplusFontFamily family = FamilyFromName(familyName);
  if (!family) family = FamilyFromName(FontFamilyName(DefaultFont()));
  if (!family) return nullptr;
  return FontOfFamily(family.get(), sizeInPixels, style);
}

Text FontFamilyName(GpFont* font) {
  if (!font) return {};
  GpFontFamily* family = nullptr;
  if (GdipGetFamily(font, &family) != Ok || !family) return {};
  GdiplusFontFamily owned(family);
  WCHAR name[LF_FACESIZE] = {};
  if (GdipGetFamilyName(family, name, 0) != Ok) return {};
  return FromWindowsWide(std::wstring_view(name), kCodePageGbk);
}
