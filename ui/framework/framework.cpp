#include "ui/framework/framework.h"

#include <commctrl.h>

#include <cstddef>

#include "net/code_page.h"
#include "ui/framework/caption_button.h"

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
  // which needs the UI thread in an apartment of its own for the process's life.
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
  for (const Text& candidate : {Text(kSongTi), SystemUiFontName()}) {
    GdiplusFontFamily family = FamilyFromName(candidate);
    if (family) return FontOfFamily(family.get(), 12.0f, FontStyleRegular);
  }
  return nullptr;
}

Text SystemUiFontName(SystemUiFont which) {
  // The record without the padded-border field, the layout every Windows
  // version accepts.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return kSongTi;
  const LOGFONTW& font = which == SystemUiFont::kMenu      ? metrics.lfMenuFont
                         : which == SystemUiFont::kMessage ? metrics.lfMessageFont
                                                           : metrics.lfCaptionFont;
  Text face = FromWindowsWide(std::wstring_view(font.lfFaceName), kCodePageGbk);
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
