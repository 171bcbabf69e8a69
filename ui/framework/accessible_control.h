#pragma once
// What a drawn control tells screen readers and automation about itself.
// The window's accessible objects (accessible_object.h) ask a control for
// this interface; the framework adds what every control has in common:
// focus, visibility, the disabled state and the location. A control may
// also have items (rows, column headers) that are no controls of their own.
#include <optional>
#include <string>
#include <vector>

#include <oleacc.h>
#include <windows.h>

#include "ui/framework/drawing.h"

class Ex_Control;

// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers declare only for
// Windows 8 and later targets; earlier systems pass it on unread.
inline constexpr DWORD kLiveRegionChangedEvent = 0x8019;

// One item of a control, numbered from 1.
struct AccessibleItem {
  long role = ROLE_SYSTEM_LISTITEM;
  std::wstring name;
  std::wstring description;
  long state = 0;  // STATE_SYSTEM_* bits
  // Window client coordinates; empty when the item is not shown.
  RectF bounds;
};

class AccessibleControl {
 public:
  virtual long AccessibleRole() = 0;
  // Empty: the framework names the control by its tooltip or by the static
  // text just before it.
  virtual std::wstring AccessibleName() = 0;
  virtual std::optional<std::wstring> AccessibleValue() { return std::nullopt; }
  // Replaces the value as typing it would; false when the control takes none.
  // The change handlers run inside this call and may destroy the control:
  // the caller touches nothing of it afterwards.
  virtual bool SetAccessibleValue(const std::wstring&) { return false; }
  // The class's own state bits (checked, read-only, ...).
  virtual long AccessibleState() { return 0; }
  // Empty: no default action. Doing it is what a click does.
  virtual std::wstring AccessibleDefaultAction() { return {}; }

  virtual int AccessibleItemCount() { return 0; }
  virtual AccessibleItem AccessibleItemAt(int) { return {}; }
  // The item shown at a point in window client coordinates; 0 for none.
  // Found from the control's layout, without reading every item.
  virtual int AccessibleItemAtPoint(float, float) { return 0; }
  // The item that has the focus within the control; 0 for none.
  virtual int AccessibleFocusedItem() { return 0; }
  virtual std::vector<int> AccessibleSelectedItems() { return {}; }
  // Whether the item can be selected with `flags` (a valid combination of
  // SELFLAG_* bits); asked before the selection is queued.
  virtual bool TakesItemSelection(int, long) { return false; }
  // Runs from the window's queue, after the focus was taken when asked for;
  // false when the item was not selected as asked.
  virtual bool SelectAccessibleItem(int, long) { return false; }
  virtual std::wstring AccessibleItemAction(int) { return {}; }
  // Runs from the window's queue, never inside the caller's call.
  virtual void DoAccessibleItemAction(int) {}

 protected:
  ~AccessibleControl() = default;
};

// The interface of `control`, or null when its class has none.
AccessibleControl* AccessibleOf(Ex_Control* control);

// Tells WinEvent listeners about `control` (item 0) or one of its items.
// Nothing happens for a control on no window.
void AnnounceAccessibleEvent(DWORD event, const Ex_Control* control, int item = 0);

// A caption without its mnemonic marks ("&&" stays one '&').
std::wstring WithoutMnemonic(std::wstring_view caption);
