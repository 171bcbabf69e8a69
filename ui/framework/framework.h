#pragma once
// Start-up of the drawing framework and the process-wide objects every window
// and control reads: GDI+, the Windows major version, the default font, the
// arrow cursor and the one window class of all framework windows. They are
// made once by StartFramework and live until the process ends.
#include <optional>

#include "net/text_types.h"
#include "ui/framework/gdiplus_handles.h"

inline constexpr char kFrameClassName[] = "Re_DovizaRO";

// Starts GDI+, reads the Windows version, makes the default font and cursor
// and registers the framework window class. Runs once, on the UI thread,
// before the first window; a second call does nothing.
void StartFramework();

// Major version of the running Windows; 6 is Vista or 7 (blur behind).
int OsMajorVersion();
// 12-pixel regular font of 宋体 or of a fallback (CreateDefaultFont).
Gdiplus::GpFont* DefaultFont();
HCURSOR DefaultCursor();
// Icon of the last class registration (resource 129 of the program, or none).
HICON DefaultClassIcon();

// Registers the framework window class; each value not given takes its
// default (class name "Re_DovizaRO", CS_DBLCLKS, resource icon 129, arrow
// cursor, FrameWindowProcForwarder). True when the class was registered.
bool RegisterFrameClass(std::optional<Text> className = std::nullopt,
                        std::optional<UINT> style = std::nullopt,
                        std::optional<HICON> icon = std::nullopt,
                        std::optional<HCURSOR> cursor = std::nullopt,
                        WNDPROC windowProcedure = nullptr);

// The class's window procedure until a window object attaches to the window.
LRESULT CALLBACK FrameWindowProcForwarder(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 the menu font, 2 the caption font, 3 the message font.
enum class SystemUiFont { kMenu = 1, kCaption = 2, kMessage = 3 };

// 宋体 at 12 pixels, else the first fallback of CreateFontWithFallback.
GdiplusFont CreateDefaultFont();
// A regular font of `familyName` when that family exists and draws Chinese;
// else of its Latin name, of another common Chinese family, or of a system
// UI font that draws Chinese; else of the first system UI font that exists,
// else GDI+'s generic sans serif. Null only when GDI+ has no font at all.
GdiplusFont CreateFontWithFallback(const Text& familyName, float sizeInPixels);
// Face name of a system UI font, 宋体 when it is Tahoma or cannot be used.
Text SystemUiFontName(SystemUiFont which = SystemUiFont::kCaption);
// A font of `familyName`, or of the default font's family when that name does
// not exist; null when neither family exists.
GdiplusFont CreateFontByName(const Text& familyName, float sizeInPixels, int style);
// Family name of a font; empty for a null font.
Text FontFamilyName(Gdiplus::GpFont* font);
