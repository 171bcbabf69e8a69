// The window's accessible objects, reached as screen readers reach them:
// through WM_GETOBJECT and oleacc's marshalling.
#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <oleacc.h>

#include "net/code_page.h"
#include "tests/ui/accessible_reading.h"
#include "tests/ui/controls/controls_window.h"
#include "tests/ui/controls/popup_script.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/list_view.h"
#include "ui/controls/menu.h"
#include "ui/controls/msg_box.h"
#include "ui/framework/accessible_object.h"

namespace {

using namespace accessible_reading;

// One reference to a COM object, released at the end.
template <typename T>
class Held {
 public:
  Held() = default;
  // Adopts an existing reference without adding one, so the object is released once, when the
  // holder is destroyed.
  explicit Held(T* object) : object_(object) {}
  ~Held() {
    if (object_) object_->Release();
  }
  // Copying is deleted so that two holders never release the same reference.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return object_; }
  T* get() const { return object_; }
  // Lets a call that hands out a reference write it straight into the holder; it releases nothing
  // itself, so it is only used on an empty holder.
  T** out() { return &object_; }
  // Releases the reference held so far before taking the new one; Reset(nullptr) just empties the
  // holder.
  void Reset(T* object) {
    if (object_) object_->Release();
    object_ = object;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// The object of a window's client area, as a client process gets it.
IAccessible* ClientObjectOf(HWND window) {
  // Goes through oleacc as an outside client would, returning a new reference the caller must
  // release, or null if the call fails.
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, kAccessibleInterfaceId,
                                        reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

// The children of `parent` through the standard enumeration: objects, or
// child identifiers for simple items.
struct Children {
  // Kept parallel to ids: entry i of each vector describes the same child.
  std::vector<IAccessible*> objects;  // null where the child is an item
  // The child identifier for simple items, and 0 for children that came as objects.
  std::vector<long> ids;
  // Releases each child object obtained in ReadChildren; null entries for items are skipped.
  ~Children() {
    for (IAccessible* object : objects)
      if (object) object->Release();
  }
};

// Uses gtest ASSERT macros, which only return from this function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop their own test.
void ReadChildren(IAccessible* parent, Children& children) {
  long count = 0;
  ASSERT_EQ(parent->get_accChildCount(&count), S_OK);
  // The count from get_accChildCount sizes the buffer, and AccessibleChildren must then fill every
  // slot.
  std::vector<VARIANT> found(static_cast<size_t>(count));
  long obtained = 0;
  ASSERT_TRUE(SUCCEEDED(AccessibleChildren(parent, 0, count, found.data(), &obtained)));
  ASSERT_EQ(obtained, count);
  for (VARIANT& v : found) {
    IAccessible* object = nullptr;
    // A child object comes as IDispatch. It is queried for IAccessible and its dispatch reference
    // is released, so the stored pointer holds the only reference left.
    if (v.vt == VT_DISPATCH && v.pdispVal) {
      v.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(&object));
      v.pdispVal->Release();
    }
    children.objects.push_back(object);
    children.ids.push_back(v.vt == VT_I4 ? v.lVal : 0);
  }
}

struct SeenEvent {
  DWORD event;
  HWND window;
  LONG object;
  LONG child;
};

// A function-local static lets the plain WinEvent callback reach the list. Tests clear it before
// hooking so that earlier events cannot match.
std::vector<SeenEvent>& SeenEvents() {
  static std::vector<SeenEvent> seen;
  return seen;
}

// For out-of-context hooks, Windows calls this on the hooking thread while it pumps messages,
// which is why the tests wait with PumpUntil before looking at SeenEvents.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
  SeenEvents().push_back(SeenEvent{event, window, object, child});
}

class AccessibilityTest : public ControlsTest {
 protected:
  // Creates the six controls in the order the child enum below numbers them. The second AddColumn
  // makes column 2 the one SetItemText fills. Only the status label is marked as a live region,
  // which the event test relies on.
  void SetUp() override {
    ControlsTest::SetUp();
    SetWindowTextW(hwnd, L"辅助功能");
    label.Create(hwnd, 10, 10, 60, 20, "关键字：");
    edit.Create(hwnd, 80, 10, 120, 22, "");
    button.Create(hwnd, 210, 10, 90, 24, "开始搜索(&S)");
    check.Create(hwnd, 10, 40, 120, 20, "只看免费");
    ListViewOptions options;
    list.Create(hwnd, 10, 70, 300, 120, options);
    list.AddColumn(std::nullopt, "名称", 120);
    list.AddColumn(std::nullopt, "版本", 100);
    const char* rows[][2] = {{"甲软件", "1.0"}, {"乙软件", "2.5.1"}, {"丙软件", "3.0"}};
    for (const auto& row : rows) {
      const int item = list.AddItem(std::nullopt, row[0]);
      list.SetItemText(item, 2, row[1]);
    }
    LabelOptions statusLine;
    statusLine.liveRegion = true;
    status.Create(hwnd, 10, 200, 300, 20, "就绪", statusLine);
    // Shows the window without taking activation, then pumps so that the controls are laid out
    // before the client object is read.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    Pump();
    // The client object is taken once per test, through the same path a screen reader uses.
    client.Reset(ClientObjectOf(hwnd));
    ASSERT_TRUE(client);
  }
  void TearDown() override {
    // Releases the client's reference while the window still exists, before the base class tears
    // the window down.
    client.Reset(nullptr);
    ControlsTest::TearDown();
  }
  // The object of the control that is the client's child `index` (from 1).
  IAccessible* ChildObject(long index) {
    IDispatch* dispatch = nullptr;
    if (client->get_accChild(Child(index), &dispatch) != S_OK || !dispatch) return nullptr;
    IAccessible* object = nullptr;
    dispatch->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(&object));
    dispatch->Release();
    return object;
  }

  Ex_Label label;
  Ex_Edit edit;
  Ex_Button button;
  Ex_CheckBox check;
  Ex_ListView list;
  Ex_Label status;
  Held<IAccessible> client;
};

// Child positions of the window's controls, in Tab order.
enum : long { kLabel = 1, kEdit, kButton, kCheck, kList, kStatus };

TEST_F(AccessibilityTest, TheTreeListsTheControlsWithRoleNameAndState) {
  // The client object itself is named after the window's caption.
  EXPECT_EQ(RoleOf(client.get()), ROLE_SYSTEM_CLIENT);
  EXPECT_EQ(NameOf(client.get()), L"辅助功能");
  check.Checked(1);
  button.Disabled(1);
  // The edit box gets focus, so the client's focus and the edit's FOCUSED state both point to it.
  window.SetFocusControl(&edit, false);
  Children children;
  ASSERT_NO_FATAL_FAILURE(ReadChildren(client.get(), children));
  // Only these state bits are compared, so that other bits the platform sets do not change the
  // result.
  const long kKeep = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED |
                     STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_READONLY;
  const struct {
    long role;
    std::wstring name;
    long state;
  } expected[] = {
      {ROLE_SYSTEM_STATICTEXT, L"关键字：", STATE_SYSTEM_READONLY},
      // Named by the label before it.
      {ROLE_SYSTEM_TEXT, L"关键字：", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
      {ROLE_SYSTEM_PUSHBUTTON, L"开始搜索(S)", STATE_SYSTEM_UNAVAILABLE},
      {ROLE_SYSTEM_CHECKBUTTON, L"只看免费", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
      {ROLE_SYSTEM_LIST, L"", STATE_SYSTEM_FOCUSABLE},
      {ROLE_SYSTEM_STATICTEXT, L"就绪", STATE_SYSTEM_READONLY},
  };
  ASSERT_EQ(children.objects.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    IAccessible* object = children.objects[i];
    ASSERT_NE(object, nullptr) << "child " << i + 1;
    EXPECT_EQ(RoleOf(object), expected[i].role) << "child " << i + 1;
    EXPECT_EQ(NameOf(object), expected[i].name) << "child " << i + 1;
    EXPECT_EQ(StateOf(object) & kKeep, expected[i].state) << "child " << i + 1;
  }
  // Hidden controls stay in the tree, marked invisible.
  status.Visible(0);
  // The status object read before hiding still answers, now with the INVISIBLE bit set.
  EXPECT_TRUE(StateOf(children.objects[kStatus - 1]) & STATE_SYSTEM_INVISIBLE);
  // The client's focus is the edit box's object.
  VARIANT focus;
  VariantInit(&focus);
  // The focused object comes back as a dispatch reference; it is queried into the holder, then
  // released.
  ASSERT_EQ(client->get_accFocus(&focus), S_OK);
  ASSERT_EQ(focus.vt, VT_DISPATCH);
  Held<IAccessible> focused;
  focus.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(focused.out()));
  focus.pdispVal->Release();
  EXPECT_EQ(RoleOf(focused.get()), ROLE_SYSTEM_TEXT);
}

TEST_F(AccessibilityTest, LocationsAreTheControlsOnTheScreen) {
  Held<IAccessible> object(ChildObject(kButton));
  ASSERT_TRUE(object);
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // accLocation gives screen coordinates: the client origin plus the x, y, width and height the
  // button was created with.
  EXPECT_EQ(left, origin.x + 210);
  EXPECT_EQ(top, origin.y + 10);
  EXPECT_EQ(width, 90);
  EXPECT_EQ(height, 24);
  // Hit-testing the button's centre finds its object.
  VARIANT hit;
  VariantInit(&hit);
  // The point 45, 12 from the button's top-left is the middle of its 90 × 24 area.
  ASSERT_EQ(client->accHitTest(left + 45, top + 12, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  Held<IAccessible> found;
  hit.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(found.out()));
  hit.pdispVal->Release();
  EXPECT_EQ(NameOf(found.get()), L"开始搜索(S)");
}

TEST_F(AccessibilityTest, TheEditValueIsItsTextInUtf16AndCanBeSet) {
  // The edit holds text in the program's encoding, and its accessible value reads back as UTF-16.
  edit.Text("中文关键字 abc");
  Held<IAccessible> object(ChildObject(kEdit));
  ASSERT_TRUE(object);
  BSTR value = nullptr;
  ASSERT_EQ(object->get_accValue(Child(CHILDID_SELF), &value), S_OK);
  EXPECT_EQ(Take(value), L"中文关键字 abc");
  // put_accValue does not take the BSTR, so the test frees it after the call.
  BSTR typed = SysAllocString(L"输入法");
  EXPECT_EQ(object->put_accValue(Child(CHILDID_SELF), typed), S_OK);
  SysFreeString(typed);
  EXPECT_EQ(edit.Text(), "输入法");
  // A password is never read out.
  Ex_Edit password;
  EditOptions options;
  options.inputMode = Ex_EditBuffer::kPassword;
  // Created after the status label, this box becomes child kStatus + 1, which the next line looks
  // up.
  password.Create(hwnd, 10, 220, 100, 18, "secret", options);
  Held<IAccessible> hidden(ChildObject(kStatus + 1));
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(StateOf(hidden.get()) & STATE_SYSTEM_PROTECTED);
  ASSERT_EQ(hidden->get_accValue(Child(CHILDID_SELF), &value), S_OK);
  // The protected box answers S_OK but gives an empty value instead of its text.
  EXPECT_EQ(Take(value), L"");
}

TEST_F(AccessibilityTest, TheDefaultActionDoesWhatAClickDoes) {
  int clicks = 0;
  CountClicks(button, clicks);
  int hooked = 0;
  // The window's click hook must see the same single click that the button's own handler counts.
  window.SetClickHook([&](HWND, Ex_Control* control, WPARAM, LPARAM, int) {
    if (control == &button) ++hooked;
  });
  Held<IAccessible> pressable(ChildObject(kButton));
  Held<IAccessible> checkable(ChildObject(kCheck));
  ASSERT_TRUE(pressable && checkable);
  BSTR action = nullptr;
  ASSERT_EQ(pressable->get_accDefaultAction(Child(CHILDID_SELF), &action), S_OK);
  EXPECT_EQ(Take(action), L"按下");
  ASSERT_EQ(checkable->get_accDefaultAction(Child(CHILDID_SELF), &action), S_OK);
  EXPECT_EQ(Take(action), L"选中");

  // The call returns S_OK at once; the click is posted, so clicks stays 0 until messages are
  // pumped.
  ASSERT_EQ(pressable->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  // Done from the window's queue, not inside the call.
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(hooked, 1);

  ASSERT_EQ(checkable->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  // After the check box's default action, its state turns CHECKED and its action text changes to
  // the other verb.
  ASSERT_TRUE(PumpUntil([&] { return check.Checked() == 1; }));
  EXPECT_TRUE(StateOf(checkable.get()) & STATE_SYSTEM_CHECKED);
  ASSERT_EQ(checkable->get_accDefaultAction(Child(CHILDID_SELF), &action), S_OK);
  EXPECT_EQ(Take(action), L"取消选中");

  // A disabled button refuses.
  button.Disabled(1);
  // A disabled button refuses at once. Pumping afterwards shows that no click was queued either,
  // since clicks stays 1.
  EXPECT_EQ(pressable->accDoDefaultAction(Child(CHILDID_SELF)), E_FAIL);
  PumpWhileTimerTicks(2, 20);
  EXPECT_EQ(clicks, 1);
  // A static text has no action.
  Held<IAccessible> text(ChildObject(kLabel));
  // A label has no default action, so the call reports that the member is not found.
  EXPECT_EQ(text->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessibilityTest, ListRowsAreItemsWithTheirCellsAndCanBeSelected) {
  Held<IAccessible> object(ChildObject(kList));
  ASSERT_TRUE(object);
  Children children;
  ASSERT_NO_FATAL_FAILURE(ReadChildren(object.get(), children));
  // Three rows, two column headers, then the list's scroll bars.
  ASSERT_GE(children.ids.size(), 5u);
  // Ids 1 to 3 are the rows and 4 to 5 the column headers. Any children after them are scroll-bar
  // objects.
  for (long id = 1; id <= 5; ++id) EXPECT_EQ(children.ids[static_cast<size_t>(id - 1)], id);
  EXPECT_EQ(RoleOf(object.get(), 2), ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(NameOf(object.get(), 2), L"乙软件");
  BSTR description = nullptr;
  ASSERT_EQ(object->get_accDescription(Child(2), &description), S_OK);
  // A row's description is built from the other column: the header name, a colon and a space, then
  // the cell, giving "版本: 2.5.1" for row 2.
  EXPECT_EQ(Take(description), L"版本: 2.5.1");
  EXPECT_EQ(RoleOf(object.get(), 4), ROLE_SYSTEM_COLUMNHEADER);
  EXPECT_EQ(NameOf(object.get(), 5), L"版本");
  for (size_t i = 5; i < children.objects.size(); ++i)
    EXPECT_EQ(RoleOf(children.objects[i]), ROLE_SYSTEM_SCROLLBAR);

  // The selection is made from the window's queue, so the test pumps until the list reports row 2
  // before checking focus and states.
  ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(2)), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return list.SelectedIndex() == 2; }));
  EXPECT_EQ(window.Focus(), &list);
  EXPECT_TRUE(StateOf(object.get(), 2) & STATE_SYSTEM_SELECTED);
  EXPECT_TRUE(StateOf(object.get(), 2) & STATE_SYSTEM_FOCUSED);
  EXPECT_FALSE(StateOf(object.get(), 1) & STATE_SYSTEM_SELECTED);
  VARIANT selection;
  VariantInit(&selection);
  // With exactly one row selected, the selection comes back as that row's child id and not as an
  // enumerator.
  ASSERT_EQ(object->get_accSelection(&selection), S_OK);
  ASSERT_EQ(selection.vt, VT_I4);
  EXPECT_EQ(selection.lVal, 2);

  // A row's place is where the list shows it.
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const RectF shown = list.ShownItemRect(2);
  // The row's screen place is the client origin plus the rectangle the list currently shows for
  // it, cut to whole pixels.
  EXPECT_EQ(left, origin.x + static_cast<long>(shown.X));
  EXPECT_EQ(top, origin.y + static_cast<long>(shown.Y));
  EXPECT_GT(height, 0);

  // The row's default action selects it and runs the click handler.
  int clicked = 0;
  list.SetClickHandler([&](Ex_Control*, Ex_Control*, int item) { clicked = item; });
  // Row 3's default action selects it and calls the click handler with item 3, once the queue
  // runs.
  ASSERT_EQ(object->accDoDefaultAction(Child(3)), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return clicked == 3; }));
  EXPECT_EQ(list.SelectedIndex(), 3);
}

TEST_F(AccessibilityTest, ObjectsOfControlsOrWindowsThatWentRefuseCalls) {
  Held<IAccessible> object(ChildObject(kButton));
  ASSERT_TRUE(object);
  EXPECT_EQ(NameOf(object.get()), L"开始搜索(S)");
  // The serial identifies this instance. A control created again at the same address gets a
  // different serial, so the old object can tell that its control is gone.
  const std::uint64_t serial = window.ControlSerial(&button);
  button.Destroy();
  // A new control at the old one's address: the serial tells them apart.
  ASSERT_NE(button.Create(hwnd, 210, 10, 90, 24, "替代"), nullptr);
  ASSERT_TRUE(window.IsLiveControl(&button));
  ASSERT_NE(window.ControlSerial(&button), serial);
  BSTR name = nullptr;
  // The stale object answers CO_E_OBJNOTCONNECTED and leaves the name pointer untouched.
  EXPECT_EQ(object->get_accName(Child(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
  // Once the window went, its client object refuses too.
  DestroyWindow(hwnd);
  long count = 0;
  // After the window is destroyed, the client object taken in SetUp refuses calls too.
  EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

TEST_F(AccessibilityTest, OtherThreadsAreRefusedDirectlyAndServedThroughMarshalling) {
  IAccessible* raw = client.get();
  HRESULT direct = S_OK;
  std::thread([&] {
    long count = 0;
    // Calling the raw pointer from another thread without marshalling is refused with
    // RPC_E_WRONG_THREAD.
    direct = raw->get_accChildCount(&count);
  }).join();
  EXPECT_EQ(direct, RPC_E_WRONG_THREAD);

  // A client on another thread gets a proxy whose calls run on the window's.
  std::atomic<bool> done{false};
  std::wstring name;
  HRESULT apartment = E_FAIL;
  // The worker joins the multithreaded apartment and obtains its own proxy through
  // AccessibleObjectFromWindow. It then reads the button's name across the apartment boundary.
  std::thread worker([&] {
    apartment = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (IAccessible* object = SUCCEEDED(apartment) ? ClientObjectOf(hwnd) : nullptr) {
      IDispatch* dispatch = nullptr;
      if (object->get_accChild(Child(kButton), &dispatch) == S_OK && dispatch) {
        IAccessible* buttonObject = nullptr;
        dispatch->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(&buttonObject));
        if (buttonObject) {
          name = NameOf(buttonObject);
          buttonObject->Release();
        }
        dispatch->Release();
      }
      object->Release();
    }
    if (SUCCEEDED(apartment)) CoUninitialize();
    done = true;
  });
  // The proxy's calls run on this thread, so it must pump until the worker is done. Joining first
  // would leave those calls waiting with nothing to serve them.
  const bool finished = PumpUntil([&] { return done.load(); });
  worker.join();
  // The check comes after join, so the worker is always joined even when the wait times out.
  ASSERT_TRUE(finished);
  ASSERT_TRUE(SUCCEEDED(apartment));
  EXPECT_EQ(name, L"开始搜索(S)");
}

TEST_F(AccessibilityTest, FocusSelectionValueAndStatusChangesAreAnnounced) {
  SeenEvents().clear();
  // Hooks every event raised in this process, delivered out of context to RecordEvent.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &RecordEvent,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  auto seen = [&](DWORD event, const Ex_Control& control, LONG child) {
    // Events carry the control's serial in the object field and a row id or CHILDID_SELF in the
    // child field, so matching needs all of event, window, object and child.
    const LONG object = static_cast<LONG>(window.ControlSerial(&control));
    for (const SeenEvent& e : SeenEvents())
      if (e.event == event && e.window == hwnd && e.object == object && e.child == child)
        return true;
    return false;
  };
  window.SetFocusControl(&edit, true);
  edit.Text("关键字");
  window.SetFocusControl(&list, true);
  list.SelectedIndex(2);
  label.Caption("名称：");
  status.Caption("找到 3 个结果");
  // The status caption is changed last, so the test waits for its event and then only looks for
  // the earlier ones.
  EXPECT_TRUE(PumpUntil([&] { return seen(EVENT_OBJECT_NAMECHANGE, status, CHILDID_SELF); }));
  EXPECT_TRUE(seen(EVENT_OBJECT_NAMECHANGE, label, CHILDID_SELF));
  // Only the status line is read out as it changes, not every caption.
  EXPECT_FALSE(seen(kLiveRegionChangedEvent, label, CHILDID_SELF));
  EXPECT_TRUE(seen(EVENT_OBJECT_FOCUS, edit, CHILDID_SELF));
  EXPECT_TRUE(seen(EVENT_OBJECT_VALUECHANGE, edit, CHILDID_SELF));
  EXPECT_TRUE(seen(EVENT_OBJECT_SELECTION, list, 2));
  EXPECT_TRUE(seen(EVENT_OBJECT_FOCUS, list, 2));
  EXPECT_TRUE(seen(kLiveRegionChangedEvent, status, CHILDID_SELF));
  UnhookWinEvent(hook);

  // An event's object and child lead to what changed.
  IAccessible* object = nullptr;
  VARIANT child;
  VariantInit(&child);
  // Passing the list's serial and row 2 to AccessibleObjectFromEvent leads back to the list object
  // and child id 2.
  ASSERT_EQ(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(window.ControlSerial(&list)), 2,
                                      &object, &child),
            S_OK);
  Held<IAccessible> row(object);
  ASSERT_EQ(child.vt, VT_I4);
  EXPECT_EQ(NameOf(object, child.lVal), L"乙软件");
  // object is reused here; the first reference is already owned by row, and this one goes to line.
  ASSERT_EQ(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(window.ControlSerial(&status)),
                                      CHILDID_SELF, &object, &child),
            S_OK);
  Held<IAccessible> line(object);
  EXPECT_EQ(NameOf(object), L"找到 3 个结果");
}

TEST_F(AccessibilityTest, AMessageBoxIsADialogWhoseButtonCanBePressed) {
  SeenEvents().clear();
  // In context: called within NotifyWinEvent, before the box's window goes.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGEND, GetModuleHandleW(nullptr),
                      &RecordEvent, GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
  HWND box = nullptr;
  long role = 0;
  std::vector<std::pair<long, std::wstring>> tree;
  MsgBoxOptions options;
  options.beep = false;
  // With OK and Cancel buttons, the box's tree is expected to hold both push buttons next to the
  // message text.
  options.kind = kMsgBoxOkCancel;
  options.onCreated = [&](HWND created, int, int) { box = created; };
  // The second lambda reads the box's client object and its children, then presses the confirm
  // button by name. The answer kMsgBoxConfirm shows that the press reached the box.
  LoopScript loop([&] { return IsWindowVisible(box) != FALSE; },
                  [&] {
                    Held<IAccessible> object(ClientObjectOf(box));
                    if (!object) return;
                    role = RoleOf(object.get());
                    Children children;
                    ReadChildren(object.get(), children);
                    for (IAccessible* c : children.objects)
                      if (c) tree.emplace_back(RoleOf(c), NameOf(c));
                    // Presses 确认.
                    for (IAccessible* c : children.objects)
                      if (c && NameOf(c) == L"确认") c->accDoDefaultAction(Child(CHILDID_SELF));
                  },
                  [&] { DestroyWindow(box); });
  // All values the lambdas record are checked only after Ex_MsgBox returns.
  const int answer = Ex_MsgBox(hwnd, "要下载这个版本吗？", options);
  EXPECT_EQ(answer, kMsgBoxConfirm);
  EXPECT_EQ(role, ROLE_SYSTEM_DIALOG);
  auto has = [&](long r, const std::wstring& n) {
    return std::find(tree.begin(), tree.end(), std::make_pair(r, n)) != tree.end();
  };
  EXPECT_TRUE(has(ROLE_SYSTEM_STATICTEXT, L"要下载这个版本吗？"));
  EXPECT_TRUE(has(ROLE_SYSTEM_PUSHBUTTON, L"确认"));
  EXPECT_TRUE(has(ROLE_SYSTEM_PUSHBUTTON, L"取消"));
  auto seen = [&](DWORD event) {
    for (const SeenEvent& e : SeenEvents())
      if (e.event == event && e.window == box && e.object == OBJID_CLIENT) return true;
    return false;
  };
  EXPECT_TRUE(PumpUntil([&] { return seen(EVENT_SYSTEM_DIALOGEND); }));
  EXPECT_TRUE(seen(EVENT_SYSTEM_DIALOGSTART));
  UnhookWinEvent(hook);
}

TEST_F(AccessibilityTest, AMessageBoxTellsItsEndHoweverItGoes) {
  const struct {
    const char* what;
    std::function<void(HWND)> end;
  } cases[] = {
      {"answered", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }},
      {"destroyed while shown", [](HWND box) { DestroyWindow(box); }},
  };
  // Each case hooks again with an empty event list, so counts from one way of ending do not mix
  // with the other.
  for (const auto& c : cases) {
    SeenEvents().clear();
    // In context: called within NotifyWinEvent, before the box's window goes.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGEND,
                                         GetModuleHandleW(nullptr), &RecordEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_INCONTEXT);
    ASSERT_NE(hook, nullptr);
    HWND box = nullptr;
    MsgBoxOptions options;
    options.beep = false;
    options.onCreated = [&](HWND created, int, int) { box = created; };
    LoopScript loop([&] { return IsWindowVisible(box) != FALSE; }, [&] { c.end(box); },
                    [&] { DestroyWindow(box); });
    Ex_MsgBox(hwnd, "要下载这个版本吗？", options);
    auto count = [&](DWORD event) {
      int seen = 0;
      for (const SeenEvent& e : SeenEvents())
        if (e.event == event && e.window == box && e.object == OBJID_CLIENT) ++seen;
      return seen;
    };
    EXPECT_TRUE(PumpUntil([&] { return count(EVENT_SYSTEM_DIALOGEND) > 0; }, 2000)) << c.what;
    // Pumping on after the end arrives shows that no second start or end follows.
    PumpWhileTimerTicks(2, 20);
    // Whether the box is answered or destroyed while shown, it reports exactly one start and one
    // end.
    EXPECT_EQ(count(EVENT_SYSTEM_DIALOGSTART), 1) << c.what;
    EXPECT_EQ(count(EVENT_SYSTEM_DIALOGEND), 1) << c.what;
    UnhookWinEvent(hook);
  }
}

TEST_F(AccessibilityTest, AMenuIsAPopupOfItemsThatCanBeRun) {
  Ex_Menu menu;
  int ran = 0;
  MenuItemOptions run;
  // The routine sets ran only when the first item actually runs.
  run.routine = [&] { ran = 1; };
  menu.AddItem("复制版本号(&C)", {}, run);
  MenuItemOptions disabled;
  disabled.state = kMenuItemDisabled;
  menu.AddItem("打开下载页", {}, disabled);
  HWND popup = nullptr;
  menu.SetOnOpen([&](HWND shown, bool) { popup = shown; });
  long role = 0;
  std::vector<std::pair<std::wstring, long>> items;
  // The second lambda records each menu item's name and whether it is unavailable, then runs the
  // first item through its default action.
  LoopScript loop([&] { return IsWindowVisible(popup) != FALSE; },
                  [&] {
                    Held<IAccessible> object(ClientObjectOf(popup));
                    if (!object) return;
                    role = RoleOf(object.get());
                    Children children;
                    ReadChildren(object.get(), children);
                    for (IAccessible* c : children.objects)
                      if (c && RoleOf(c) == ROLE_SYSTEM_MENUITEM)
                        items.emplace_back(NameOf(c), StateOf(c) & STATE_SYSTEM_UNAVAILABLE);
                    for (IAccessible* c : children.objects)
                      if (c && NameOf(c) == L"复制版本号(C)")
                        c->accDoDefaultAction(Child(CHILDID_SELF));
                  },
                  [&] { DestroyWindow(popup); });
  SeenEvents().clear();
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPEND, nullptr, &RecordEvent,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  // The hook is set before the popup opens, so both its start and end events are recorded.
  menu.Popup(hwnd, 400, 300);
  EXPECT_EQ(role, ROLE_SYSTEM_MENUPOPUP);
  const std::vector<std::pair<std::wstring, long>> expected = {
      {L"复制版本号(C)", 0}, {L"打开下载页", STATE_SYSTEM_UNAVAILABLE}};
  EXPECT_EQ(items, expected);
  EXPECT_TRUE(PumpUntil([&] { return ran == 1; }));
  auto seen = [&](DWORD event) {
    for (const SeenEvent& e : SeenEvents())
      if (e.event == event && e.window == popup && e.object == OBJID_CLIENT) return true;
    return false;
  };
  EXPECT_TRUE(PumpUntil([&] { return seen(EVENT_SYSTEM_MENUPOPUPEND); }));
  EXPECT_TRUE(seen(EVENT_SYSTEM_MENUPOPUPSTART));
  UnhookWinEvent(hook);
}

TEST_F(AccessibilityTest, TheClientAnswersForAChildControlAsItsOwnObjectDoes) {
  button.Disabled(1);
  check.Checked(1);
  edit.Text("关键字");
  Held<IAccessible> rows(ChildObject(kList));
  ASSERT_TRUE(rows);
  // The list's children after its three rows and two headers are its bars.
  const long kListBar = 6;
  const struct {
    IAccessible* parent;
    long child;
    long role;
    std::wstring name;
    std::wstring action;
  } cases[] = {
      {client.get(), kLabel, ROLE_SYSTEM_STATICTEXT, L"关键字：", L""},
      {client.get(), kEdit, ROLE_SYSTEM_TEXT, L"关键字：", L""},
      {client.get(), kButton, ROLE_SYSTEM_PUSHBUTTON, L"开始搜索(S)", L"按下"},
      {client.get(), kCheck, ROLE_SYSTEM_CHECKBUTTON, L"只看免费", L"取消选中"},
      {rows.get(), kListBar, ROLE_SYSTEM_SCROLLBAR, L"水平滚动条", L""},
  };
  for (const auto& c : cases) {
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(c.parent->get_accChild(Child(c.child), &dispatch), S_OK) << "child " << c.child;
    Held<IAccessible> own;
    dispatch->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(own.out()));
    dispatch->Release();
    ASSERT_TRUE(own) << "child " << c.child;
    EXPECT_EQ(RoleOf(c.parent, c.child), c.role) << "child " << c.child;
    EXPECT_EQ(NameOf(c.parent, c.child), c.name) << "child " << c.child;
    // The state read through the parent with a child id must equal the state the child's own
    // object reports.
    EXPECT_EQ(StateOf(c.parent, c.child), StateOf(own.get())) << "child " << c.child;
    BSTR action = nullptr;
    c.parent->get_accDefaultAction(Child(c.child), &action);
    EXPECT_EQ(Take(action), c.action) << "child " << c.child;
  }
  EXPECT_TRUE(StateOf(client.get(), kButton) & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(StateOf(client.get(), kCheck) & STATE_SYSTEM_CHECKED);
  BSTR value = nullptr;
  // The client also gives the edit's value for child kEdit, converted to UTF-16.
  ASSERT_EQ(client->get_accValue(Child(kEdit), &value), S_OK);
  EXPECT_EQ(Take(value), L"关键字");
}

TEST_F(AccessibilityTest, SettingTheEditValueTakesWhatTypingOrPastingWould) {
  // One hundred characters beyond the paste limit, so cutting at the limit is visible.
  const std::wstring tooLong(Ex_Edit::kSingleLinePasteLimit + 100, L'a');
  const struct {
    const char* what;
    int inputMode;
    std::wstring value;
    HRESULT answer;
    Text text;
  } cases[] = {
      {"Chinese", Ex_EditBuffer::kNormal, L"输入法", S_OK, "输入法"},
      {"outside GBK", Ex_EditBuffer::kNormal, L"a\U0001F600b", S_OK, "a?b"},
      {"longer than a paste takes", Ex_EditBuffer::kNormal, tooLong, S_OK,
       Text(Ex_Edit::kSingleLinePasteLimit, 'a')},
      {"integer box", Ex_EditBuffer::kInteger, L"1二2ab-3", S_OK, "12-3"},
      {"decimal box", Ex_EditBuffer::kDecimal, L"-1.5.2x", S_OK, "-1.52"},
      {"password box", Ex_EditBuffer::kPassword, L"口令", S_OK, "口令"},
      {"read-only box", Ex_EditBuffer::kReadOnly, L"改动", E_FAIL, "原文"},
  };
  for (const auto& c : cases) {
    Ex_Edit box;
    EditOptions options;
    options.inputMode = c.inputMode;
    // Each box is a local of its iteration and is looked up again as child kStatus + 1, after the
    // six controls of SetUp.
    box.Create(hwnd, 10, 220, 200, 18, "原文", options);
    int changes = 0;
    box.SetChangeHandler([&](Ex_Control*, Ex_Edit*) { ++changes; });
    Held<IAccessible> object(ChildObject(kStatus + 1));
    ASSERT_TRUE(object) << c.what;
    BSTR value = SysAllocStringLen(c.value.data(), static_cast<UINT>(c.value.size()));
    EXPECT_EQ(object->put_accValue(Child(CHILDID_SELF), value), c.answer) << c.what;
    SysFreeString(value);
    EXPECT_EQ(box.Text(), c.text) << c.what;
    // A successful set raises exactly one change, as a single paste would.
    EXPECT_EQ(changes, c.answer == S_OK ? 1 : 0) << c.what;
  }
  // A change handler may destroy the box: nothing touches it afterwards.
  edit.SetChangeHandler([](Ex_Control*, Ex_Edit* changed) { changed->Destroy(); });
  Held<IAccessible> object(ChildObject(kEdit));
  ASSERT_TRUE(object);
  BSTR value = SysAllocString(L"关键字");
  EXPECT_EQ(object->put_accValue(Child(CHILDID_SELF), value), S_OK);
  SysFreeString(value);
  EXPECT_EQ(edit.Handle(), nullptr);
}

TEST_F(AccessibilityTest, NothingIsDoneForAWindowUnderAMessageBox) {
  int clicks = 0;
  CountClicks(button, clicks);
  int pressed = 0;
  list.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) { pressed = item; });
  edit.Text("原文");
  Held<IAccessible> pressable(ChildObject(kButton));
  Held<IAccessible> typable(ChildObject(kEdit));
  Held<IAccessible> rows(ChildObject(kList));
  ASSERT_TRUE(pressable && typable && rows);
  // The same BSTR is used by the "type" request, so it is freed only after Ex_MsgBox returns.
  BSTR typed = SysAllocString(L"改动");
  const struct {
    const char* what;
    std::function<HRESULT()> act;
  } asked[] = {
      {"press", [&] { return pressable->accDoDefaultAction(Child(CHILDID_SELF)); }},
      {"press through the client", [&] { return client->accDoDefaultAction(Child(kButton)); }},
      {"type", [&] { return typable->put_accValue(Child(CHILDID_SELF), typed); }},
      {"select",
       [&] { return rows->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(2)); }},
      {"row action", [&] { return rows->accDoDefaultAction(Child(3)); }},
  };
  std::vector<HRESULT> answers;
  HWND box = nullptr;
  MsgBoxOptions options;
  options.beep = false;
  options.onCreated = [&](HWND created, int, int) { box = created; };
  LoopScript loop([&] { return IsWindowVisible(box) != FALSE; },
                  [&] {
                    // All five requests are made while the box is up, then the box is closed from
                    // the same lambda.
                    for (const auto& a : asked) answers.push_back(a.act());
                    DestroyWindow(box);
                  },
                  [&] { DestroyWindow(box); });
  Ex_MsgBox(hwnd, "请稍候", options);
  SysFreeString(typed);
  PumpWhileTimerTicks(2, 20);
  ASSERT_EQ(answers.size(), std::size(asked));
  // While the box is shown, every request is refused with E_FAIL. The checks after it show that
  // nothing was queued either.
  for (size_t i = 0; i < std::size(asked); ++i) EXPECT_EQ(answers[i], E_FAIL) << asked[i].what;
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(edit.Text(), "原文");
  EXPECT_EQ(list.SelectedIndex(), 0);
  EXPECT_EQ(pressed, 0);
  // Once the box went, the window takes them again.
  ASSERT_EQ(pressable->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
}

TEST_F(AccessibilityTest, HiddenOrDisabledControlsTakeNoDefaultAction) {
  int clicks = 0;
  CountClicks(button, clicks);
  Held<IAccessible> pressable(ChildObject(kButton));
  ASSERT_TRUE(pressable);
  const struct {
    const char* what;
    std::function<void(bool)> refuse;
  } cases[] = {
      {"hidden", [&](bool on) { button.Visible(on ? 0 : 1); }},
      {"disabled", [&](bool on) { button.Disabled(on ? 1 : 0); }},
  };
  for (const auto& c : cases) {
    c.refuse(true);
    // A hidden or disabled button refuses at once.
    EXPECT_EQ(pressable->accDoDefaultAction(Child(CHILDID_SELF)), E_FAIL) << c.what;
    c.refuse(false);
    // Asked while it could be pressed; by the time the queue gets to it, it cannot.
    ASSERT_EQ(pressable->accDoDefaultAction(Child(CHILDID_SELF)), S_OK) << c.what;
    c.refuse(true);
    PumpWhileTimerTicks(2, 20);
    // Each case puts the button back into a pressable state, so the next case starts from the same
    // point.
    c.refuse(false);
    EXPECT_EQ(clicks, 0) << c.what;
  }
}

TEST_F(AccessibilityTest, SelectionFlagsAreCheckedAndTheSelectionIsMadeFromTheQueue) {
  int pressed = 0;
  list.SetPressHandler([&](Ex_Control*, Ex_Control*, int item) { pressed = item; });
  Held<IAccessible> object(ChildObject(kList));
  ASSERT_TRUE(object);
  const long kHeader = 4;
  const struct {
    const char* what;
    long flags;
    long child;
    HRESULT answer;
  } cases[] = {
      {"an unknown flag", 0x20 | SELFLAG_TAKESELECTION, 2, E_INVALIDARG},
      {"add and remove", SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION, 2, E_INVALIDARG},
      {"take and add", SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION, 2, E_INVALIDARG},
      {"take and remove", SELFLAG_TAKESELECTION | SELFLAG_REMOVESELECTION, 2, E_INVALIDARG},
      {"take and extend", SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION, 2, E_INVALIDARG},
      {"add in a single-selection list", SELFLAG_ADDSELECTION, 2, E_INVALIDARG},
      {"a column header", SELFLAG_TAKESELECTION, kHeader, E_INVALIDARG},
      {"the list itself", SELFLAG_TAKESELECTION, CHILDID_SELF, E_INVALIDARG},
      {"nothing asked", SELFLAG_NONE, 2, S_OK},
  };
  for (const auto& c : cases)
    EXPECT_EQ(object->accSelect(c.flags, Child(c.child)), c.answer) << c.what;
  PumpWhileTimerTicks(2, 20);
  // After pumping, nothing is selected (0) and no press reached the handler, so none of these
  // calls queued a change.
  EXPECT_EQ(list.SelectedIndex(), 0);
  EXPECT_EQ(pressed, 0);

  // The press handler runs from the window's queue, not inside the call.
  ASSERT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(2)), S_OK);
  // accSelect returns before the press handler runs; it runs from the queue with item 2.
  EXPECT_EQ(pressed, 0);
  ASSERT_TRUE(PumpUntil([&] { return list.SelectedIndex() == 2; }));
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(window.Focus(), &list);

  // Asked for a list that went before the queue got to it: a new list at its
  // place is not touched.
  ASSERT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(3)), S_OK);
  list.Destroy();
  list.Create(hwnd, 10, 70, 300, 120, ListViewOptions{});
  list.AddColumn(std::nullopt, "名称", 120);
  for (const char* row : {"甲软件", "乙软件", "丙软件"}) list.AddItem(std::nullopt, row);
  PumpWhileTimerTicks(2, 20);
  EXPECT_EQ(list.SelectedIndex(), 0);
}

TEST_F(AccessibilityTest, HitTestingFindsDisabledControlsAndRowsWhereTheyAreScrolled) {
  button.Disabled(1);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  VARIANT hit;
  VariantInit(&hit);
  // The point 255, 22 lies inside the disabled button (x 210 to 300, y 10 to 34), and hit-testing
  // still finds it.
  ASSERT_EQ(client->accHitTest(origin.x + 255, origin.y + 22, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  Held<IAccessible> found;
  hit.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(found.out()));
  hit.pdispVal->Release();
  ASSERT_TRUE(found);
  EXPECT_EQ(NameOf(found.get()), L"开始搜索(S)");

  for (int n = 4; n <= 300; ++n) list.AddItem(std::nullopt, "行" + std::to_string(n));
  Pump();
  // Scrolling by 150.5 rows leaves a row partly cut at the top, so the shown rows start mid-list.
  list.ScrollVertically(list.RowHeight() * 150 + list.RowHeight() / 2);
  Pump();
  std::vector<int> shown;
  // Rows with a shown height above zero are the ones on screen; the hit test is tried on the
  // first, a middle one and the last.
  for (int row = 1; row <= list.ItemCount(); ++row)
    if (list.ShownItemRect(row).Height > 0) shown.push_back(row);
  ASSERT_GE(shown.size(), 3u);
  Held<IAccessible> rows(ChildObject(kList));
  ASSERT_TRUE(rows);
  for (const int row : {shown.front(), shown[shown.size() / 2], shown.back()}) {
    const RectF place = list.ShownItemRect(row);
    VariantInit(&hit);
    ASSERT_EQ(rows->accHitTest(origin.x + static_cast<long>(place.X) + 5,
                               origin.y + static_cast<long>(place.Y + place.Height / 2), &hit),
              S_OK)
        << "row " << row;
    EXPECT_EQ(hit.vt, VT_I4) << "row " << row;
    // Hit-testing returns the row's own child id, not its position among the shown rows.
    EXPECT_EQ(hit.lVal, row) << "row " << row;
  }
  // The header's second column.
  const RectF header = list.HeaderRect();
  const RectF bounds = list.Bounds();
  VariantInit(&hit);
  // The header rectangle is offset by the list's bounds, and x 125 lies past the first column's
  // 120 pixels, in the second column.
  ASSERT_EQ(rows->accHitTest(origin.x + static_cast<long>(bounds.X + header.X) + 125,
                             origin.y + static_cast<long>(bounds.Y + header.Y + header.Height / 2),
                             &hit),
            S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  // Header ids follow the rows, so with 300 rows the second header is child 302.
  EXPECT_EQ(hit.lVal, list.ItemCount() + 2);
}

TEST_F(AccessibilityTest, StateSelectionAndChildChangesAreAnnounced) {
  Ex_ListView multi;
  ListViewOptions options;
  options.singleSelection = false;
  // Created at the same place as the list from SetUp; only its events are looked for.
  multi.Create(hwnd, 10, 70, 300, 120, options);
  multi.AddColumn(std::nullopt, "名称", 120);
  for (const char* row : {"甲软件", "乙软件", "丙软件"}) multi.AddItem(std::nullopt, row);
  // Rows 1 and 2 are selected before the hook is set, so removing row 2 later raises a
  // selection-remove event.
  multi.AddToSelection(1);
  multi.AddToSelection(2);
  Pump();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &RecordEvent,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  auto seen = [&](DWORD event, const Ex_Control& control, LONG child) {
    const LONG object = static_cast<LONG>(window.ControlSerial(&control));
    for (const SeenEvent& e : SeenEvents())
      if (e.event == event && e.window == hwnd && e.object == object && e.child == child)
        return true;
    return false;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    DWORD event;
    const Ex_Control* control;
    LONG child;
  } cases[] = {
      {"check box set", [&] { check.Checked(1); }, EVENT_OBJECT_STATECHANGE, &check, CHILDID_SELF},
      {"check box clicked", [&] { window.ClickControl(&check); }, EVENT_OBJECT_STATECHANGE, &check,
       CHILDID_SELF},
      {"button disabled", [&] { button.Disabled(1); }, EVENT_OBJECT_STATECHANGE, &button,
       CHILDID_SELF},
      {"button enabled", [&] { button.Disabled(0); }, EVENT_OBJECT_STATECHANGE, &button,
       CHILDID_SELF},
      {"row taken out of the selection", [&] { multi.RemoveFromSelection(2); },
       EVENT_OBJECT_SELECTIONREMOVE, &multi, 2},
      {"list filled anew",
       [&] {
         list.Clear();
         list.AddItem(std::nullopt, "丁软件");
       },
       EVENT_OBJECT_REORDER, &list, CHILDID_SELF},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty list of events and waits up to 2000 ms for its own event.
    SeenEvents().clear();
    c.act();
    EXPECT_TRUE(PumpUntil([&] { return seen(c.event, *c.control, c.child); }, 2000)) << c.what;
  }
  UnhookWinEvent(hook);
}

TEST_F(AccessibilityTest, TheEnumeratorOfASelectionStopsAtItsEnd) {
  Ex_ListView multi;
  ListViewOptions options;
  options.singleSelection = false;
  multi.Create(hwnd, 10, 70, 300, 120, options);
  multi.AddColumn(std::nullopt, "名称", 120);
  for (const char* row : {"甲软件", "乙软件", "丙软件", "丁软件"}) multi.AddItem(std::nullopt, row);
  // Three rows are selected, so get_accSelection hands back an enumerator and not a single id.
  for (const int row : {1, 2, 4}) multi.AddToSelection(row);
  Held<IAccessible> object(ChildObject(kStatus + 1));
  ASSERT_TRUE(object);
  VARIANT selection;
  VariantInit(&selection);
  // With several rows selected the answer is VT_UNKNOWN, queried for IEnumVARIANT and then
  // released.
  ASSERT_EQ(object->get_accSelection(&selection), S_OK);
  ASSERT_EQ(selection.vt, VT_UNKNOWN);
  Held<IEnumVARIANT> items;
  selection.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out()));
  selection.punkVal->Release();
  ASSERT_TRUE(items);
  const struct {
    const char* what;
    ULONG before;  // skipped first
    ULONG skip;
    HRESULT skipped;
    ULONG wanted;
    std::vector<long> fetched;
  } cases[] = {
      {"skip one", 0, 1, S_OK, 3, {2, 4}},
      {"skip to the end", 0, 3, S_OK, 1, {}},
      {"skip past the end", 1, 3, S_FALSE, 1, {}},
      {"skip the most there can be", 1, ULONG_MAX, S_FALSE, 1, {}},
      {"ask for the most there can be", 1, 0, S_OK, ULONG_MAX, {2, 4}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(items->Reset(), S_OK);
    if (c.before) items->Skip(c.before);
    EXPECT_EQ(items->Skip(c.skip), c.skipped) << c.what;
    VARIANT out[4];
    // The 99 shows whether Next writes the count, including when it returns nothing.
    ULONG fetched = 99;
    const HRESULT answer = items->Next(c.wanted, out, &fetched);
    // Next returns S_OK only when it fetched as many as asked, otherwise S_FALSE; for example, 2
    // of 3 gives S_FALSE.
    EXPECT_EQ(answer, fetched == c.wanted ? S_OK : S_FALSE) << c.what;
    ASSERT_EQ(fetched, c.fetched.size()) << c.what;
    for (ULONG i = 0; i < fetched; ++i) {
      EXPECT_EQ(out[i].vt, VT_I4) << c.what;
      EXPECT_EQ(out[i].lVal, c.fetched[i]) << c.what;
    }
  }
}

}  // namespace
