/*
 * Answers screen readers through IAccessible: one object stands for either the window's client
 * area (no control) or one control, named by pointer and serial. Every call first resolves that
 * pair again, so the object fails cleanly once the window or control is gone. Child identifiers
 * number the control's items first, then its child controls in sibling order, and a question asked
 * of a child control's identifier is answered as that control's own. Selection and default actions
 * are handed to the window's queue rather than run inside the client's call. The selection
 * enumerator lists several selected items.
 */
#include "ui/framework/accessible_object.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "net/code_page.h"
#include "ui/framework/accessible_control.h"
#include "ui/framework/control.h"
#include "ui/framework/window.h"

namespace {

// What a child identifier names within one object.
struct ChildRef {
  // kSelf is CHILDID_SELF; kItem carries an item number in 1..count; kControl carries a child
  // control.
  enum Kind { kSelf, kItem, kControl } kind = kSelf;
  int item = 0;                   // kItem
  Ex_Control* control = nullptr;  // kControl
};

// The explicit length lets the string hold embedded nulls; SysAllocStringLen gives null when
// allocation fails, which callers turn into E_OUTOFMEMORY.
BSTR MakeString(const std::wstring& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// S_FALSE with no string for an empty text, as clients expect.
HRESULT AnswerString(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = MakeString(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Any Visible() value other than 1 counts as hidden, and one hidden ancestor hides the whole chain
// below it.
bool ShownWithAncestors(Ex_Control* control) {
  for (Ex_Control* c = control; c; c = c->Parent())
    if (c->Visible() != 1) return false;
  return true;
}

// Half-open rectangle: X=10 with Width=5 contains 10 up to 14.99 but not 15. A zero or negative
// size contains nothing, so an item with empty bounds never matches.
bool Contains(const RectF& r, float x, float y) {
  return r.Width > 0 && r.Height > 0 && x >= r.X && y >= r.Y && x < r.X + r.Width &&
         y < r.Y + r.Height;
}

// The topmost shown control at (x, y) among `last` and its previous siblings
// (and their children). Unlike the mouse's hit test it finds disabled
// controls too: a screen reader explores those as well.
Ex_Control* ShownControlAt(Ex_Control* last, float x, float y) {
  // Goes from the last sibling backwards because later siblings lie on top; the children of a
  // match are searched first so the deepest control wins, while a hidden or missed control's
  // children are never searched.
  for (Ex_Control* control = last; control; control = control->PreviousSibling()) {
    if (control->Visible() != 1 || !Contains(control->Bounds(), x, y)) continue;
    if (Ex_Control* child = ShownControlAt(control->LastChild(), x, y)) return child;
    return control;
  }
  return nullptr;
}

// The combinations of SELFLAG_* bits that mean something.
bool ValidSelectionFlags(long flags) {
  auto both = [flags](long a, long b) { return (flags & a) && (flags & b); };
  // Bits outside SELFLAG_VALID are refused; TAKESELECTION with ADDSELECTION, REMOVESELECTION or
  // EXTENDSELECTION is refused, and so is adding and removing at once, while TAKEFOCUS combines
  // with any of them.
  return (flags & ~SELFLAG_VALID) == 0 && !both(SELFLAG_ADDSELECTION, SELFLAG_REMOVESELECTION) &&
         !both(SELFLAG_TAKESELECTION, SELFLAG_ADDSELECTION) &&
         !both(SELFLAG_TAKESELECTION, SELFLAG_REMOVESELECTION) &&
         !both(SELFLAG_TAKESELECTION, SELFLAG_EXTENDSELECTION);
}

// The object holds a control pointer it never dereferences before Resolve has matched it with its
// serial; a null control makes it the window's client object. New objects are made for each
// request, so two objects may stand for the same control.
class AccessibleObject final : public IAccessible {
 public:
  // The reference count starts at 1: whoever creates the object owns that reference.
  AccessibleObject(HWND window, Ex_Control* control, std::uint64_t serial)
      : window_(window), control_(control), serial_(serial) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    // IAccessible derives from IDispatch and IUnknown, so all three identifiers are answered with
    // the same pointer, with one reference added for the caller.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, kAccessibleInterfaceId)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The count is read into a local before the delete, so no member is touched after the object is
  // gone.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: clients use the IAccessible methods; there is no type library.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // A count of zero tells clients there is no type information to ask for.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    // The window object's parent is the system's standard object for the window frame; a top-level
    // control's Parent() is null, which gives the window object.
    if (!parent) return E_POINTER;
    *parent = nullptr;
    Target target;
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    if (!target.control)
      return CreateStdAccessibleObject(window_, OBJID_WINDOW, IID_IDispatch,
                                       reinterpret_cast<void**>(parent));
    *parent = ObjectOf(target.control->Parent());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    Target target;
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    *count = ItemCount(target) + static_cast<long>(ChildControls(target).size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveChild(child, target, ref); failed != S_OK) return failed;
    // An item is no object of its own, so S_FALSE tells the client to ask the parent with the
    // item's identifier; asking for the object's own self is an error.
    if (ref.kind != ChildRef::kControl) return ref.kind == ChildRef::kSelf ? E_INVALIDARG : S_FALSE;
    *out = ObjectOf(ref.control);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name) *name = nullptr;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    if (ref.kind == ChildRef::kItem) return AnswerString(ItemOf(target, ref.item).name, name);
    if (!target.control) {
      // One extra character leaves room for the terminator; for a title of 4 characters the buffer
      // holds 5 and is cut back to the 4 that GetWindowTextW reports copied.
      std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
      text.resize(
          static_cast<size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
      return AnswerString(text, name);
    }
    return AnswerString(NameOf(target.control), name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (value) *value = nullptr;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    // Only the control itself has a value; items and the window answer DISP_E_MEMBERNOTFOUND, and
    // that answer comes before the null check of the out pointer.
    AccessibleControl* control =
        ref.kind == ChildRef::kSelf ? AccessibleOf(target.control) : nullptr;
    const std::optional<std::wstring> text = control ? control->AccessibleValue() : std::nullopt;
    if (!text) return DISP_E_MEMBERNOTFOUND;
    if (!value) return E_POINTER;
    *value = MakeString(*text);
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (description) *description = nullptr;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    // Only items have descriptions; controls and the window give S_FALSE with no string.
    if (ref.kind != ChildRef::kItem) return S_FALSE;
    return AnswerString(ItemOf(target, ref.item).description, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    role->vt = VT_I4;
    if (ref.kind == ChildRef::kItem) {
      role->lVal = ItemOf(target, ref.item).role;
    } else if (!target.control) {
      role->lVal = target.window->AccessibleRole();
    } else {
      role->lVal = RoleOf(target.control);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    VariantInit(state);
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    state->vt = VT_I4;
    if (ref.kind == ChildRef::kItem) {
      // An item is focused only when its control holds the window's focus and reports this item as
      // its focused one.
      long bits = ItemOf(target, ref.item).state;
      AccessibleControl* control = AccessibleOf(target.control);
      if (target.window->Focus() == target.control && control &&
          control->AccessibleFocusedItem() == ref.item)
        bits |= STATE_SYSTEM_FOCUSED;
      state->lVal = bits;
    } else if (!target.control) {
      long bits = 0;
      if (!IsWindowVisible(window_)) bits |= STATE_SYSTEM_INVISIBLE;
      if (!IsWindowEnabled(window_)) bits |= STATE_SYSTEM_UNAVAILABLE;
      // The window object is reported focusable only while it is the foreground window.
      if (GetForegroundWindow() == window_) bits |= STATE_SYSTEM_FOCUSABLE;
      state->lVal = bits;
    } else {
      state->lVal = StateOf(target.window, target.control);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help) *help = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut) *shortcut = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    Target target;
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    Ex_Control* focused = target.window->Focus();
    // S_FALSE with an empty VARIANT when nothing in the window has the focus.
    if (!focused) return S_FALSE;
    if (focused == target.control) {
      AccessibleControl* control = AccessibleOf(target.control);
      const int item = control ? control->AccessibleFocusedItem() : 0;
      focus->vt = VT_I4;
      // A focused item outside 1..count is reported as the control itself: with 3 items, a
      // reported item 5 gives CHILDID_SELF.
      focus->lVal = item > 0 && item <= ItemCount(target) ? item : CHILDID_SELF;
      return S_OK;
    }
    // Focus deeper down is answered with the direct child on the way to it, since a client walks
    // one level at a time.
    if (Ex_Control* child = DirectChildHolding(target, focused)) {
      focus->vt = VT_DISPATCH;
      focus->pdispVal = ObjectOf(child);
      return S_OK;
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    Target target;
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    AccessibleControl* control = AccessibleOf(target.control);
    const std::vector<int> items =
        control ? control->AccessibleSelectedItems() : std::vector<int>{};
    // Zero selected items give S_FALSE with an empty VARIANT; one gives its identifier; several
    // give an enumerator.
    if (items.empty()) return S_FALSE;
    if (items.size() == 1) {
      selection->vt = VT_I4;
      selection->lVal = items.front();
      return S_OK;
    }
    // Several: an enumerator of the child identifiers.
    return SelectionEnumerator(items, selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (action) *action = nullptr;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    const std::wstring text = DefaultActionOf(target, ref);
    if (text.empty()) return DISP_E_MEMBERNOTFOUND;
    return AnswerString(text, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    // Flags are checked after the target resolves, so a stale object reports disconnection before
    // bad flags.
    if (!ValidSelectionFlags(flags)) return E_INVALIDARG;
    // The window object itself has no selection or focus to take.
    if (!target.control) return DISP_E_MEMBERNOTFOUND;
    const int item = ref.kind == ChildRef::kItem ? ref.item : 0;
    if (item == 0) {
      // A control itself can only take the focus.
      if (flags & ~SELFLAG_TAKEFOCUS) return E_INVALIDARG;
    } else if (flags != SELFLAG_NONE) {
      AccessibleControl* control = AccessibleOf(target.control);
      // Whether an item takes these flags is asked before anything is queued, so a refused
      // combination fails at once.
      if (!control || !control->TakesItemSelection(item, flags)) return E_INVALIDARG;
    }
    // SELFLAG_NONE passes every check above and then does nothing.
    if (flags == SELFLAG_NONE) return S_OK;
    if (!TakesAction(target)) return E_FAIL;
    // S_FALSE here means the call was valid but the control cannot take the focus; nothing is
    // queued.
    if ((flags & SELFLAG_TAKEFOCUS) && !target.control->Focusable()) return S_FALSE;
    // Queued: the focus and selection handlers may run loops of their own or
    // destroy the control, which must not happen inside the caller's call.
    return target.window->QueueAccessibleSelection(target.control, item, flags) ? S_OK : E_FAIL;
  }
  // Answers screen coordinates: only the origin is converted, and sizes are truncated, so X=10.7
  // gives 10 and a width of 20.9 gives 20. An item with empty bounds gives zero size at its
  // converted origin.
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    RectF bounds;
    if (ref.kind == ChildRef::kItem) {
      bounds = ItemOf(target, ref.item).bounds;
    } else if (target.control) {
      bounds = target.control->Bounds();
    } else {
      RECT client{};
      GetClientRect(window_, &client);
      // The window object covers its whole client area, which starts at (0, 0) in client
      // coordinates.
      bounds = RectF(0, 0, static_cast<float>(client.right), static_cast<float>(client.bottom));
    }
    POINT origin{static_cast<LONG>(bounds.X), static_cast<LONG>(bounds.Y)};
    ClientToScreen(window_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = static_cast<long>(bounds.Width);
    *height = static_cast<long>(bounds.Height);
    return S_OK;
  }
  // Navigation works on child identifiers of this object: first and last child start from the
  // object itself, while next and previous (and the spatial directions, treated the same) step the
  // identifier by one. With 2 items and 1 child control, next from item 2 gives identifier 3, the
  // control's object; last child with no children gives 0 and S_FALSE.
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveChild(start, target, ref); failed != S_OK) return failed;
    const long count = ItemCount(target) + static_cast<long>(ChildControls(target).size());
    long to = 0;
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
      if (ref.kind != ChildRef::kSelf) return E_INVALIDARG;
      to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
      if (ref.kind == ChildRef::kSelf) return S_FALSE;
      // start.lVal is a valid identifier here because ResolveChild accepted only a VT_I4 within
      // range.
      to = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
      if (ref.kind == ChildRef::kSelf) return S_FALSE;
      to = start.lVal - 1;
    } else {
      return E_INVALIDARG;
    }
    if (to < 1 || to > count) return S_FALSE;
    return AnswerChild(target, to, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* found) override {
    if (!found) return E_POINTER;
    VariantInit(found);
    Target target;
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    POINT point{x, y};
    ScreenToClient(window_, &point);
    const float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
    // Child controls lie on top of the items.
    Ex_Control* last = target.control ? target.control->LastChild() : target.window->LastControl();
    // ShownControlAt may find a grandchild; DirectChildHolding maps it to this object's direct
    // child, and a null hit yields null.
    if (Ex_Control* child = DirectChildHolding(target, ShownControlAt(last, px, py))) {
      found->vt = VT_DISPATCH;
      found->pdispVal = ObjectOf(child);
      return S_OK;
    }
    AccessibleControl* control = AccessibleOf(target.control);
    if (const int item = control ? control->AccessibleItemAtPoint(px, py) : 0; item > 0) {
      found->vt = VT_I4;
      found->lVal = item;
      return S_OK;
    }
    RECT client{};
    GetClientRect(window_, &client);
    // Points outside the target's own area give S_FALSE; inside but on no child or item gives
    // CHILDID_SELF.
    const bool inside = target.control ? Contains(target.control->Bounds(), px, py)
                                       : PtInRect(&client, point) != FALSE;
    if (!inside) return S_FALSE;
    found->vt = VT_I4;
    found->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    // The window object and controls without the interface have no default action and fail here
    // before the input checks.
    if (DefaultActionOf(target, ref).empty()) return DISP_E_MEMBERNOTFOUND;
    if (!TakesAction(target)) return E_FAIL;
    // Queued: what a click does may open a box with a loop of its own, which
    // must not run inside the caller's call.
    const int item = ref.kind == ChildRef::kItem ? ref.item : 0;
    return target.window->QueueAccessibleAction(target.control, item) ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    Target target;
    ChildRef ref;
    if (HRESULT failed = ResolveElement(child, target, ref); failed != S_OK) return failed;
    AccessibleControl* control =
        ref.kind == ChildRef::kSelf ? AccessibleOf(target.control) : nullptr;
    // A control takes a value only when it reports one, so controls without a value refuse before
    // the input checks.
    if (!control || !control->AccessibleValue()) return DISP_E_MEMBERNOTFOUND;
    if (!TakesAction(target)) return E_FAIL;
    // A null BSTR is taken as empty text; SysStringLen keeps embedded nulls.
    const std::wstring text = value ? std::wstring(value, SysStringLen(value)) : std::wstring();
    // The change handlers run inside this call and may destroy the control:
    // nothing of it is touched afterwards.
    return control->SetAccessibleValue(text) ? S_OK : E_FAIL;
  }

 private:
  // Resolved afresh on every call and never stored, since the window or control may be destroyed
  // between calls.
  struct Target {
    Ex_Window* window = nullptr;
    Ex_Control* control = nullptr;
  };

  // Finds the window and the control; fails when either went, and for
  // callers on other threads.
  HRESULT Resolve(Target& target) const {
    // The window handle is checked before its thread, and the serial check catches a control
    // pointer that now belongs to a different control.
    if (!IsWindow(window_)) return CO_E_OBJNOTCONNECTED;
    if (GetWindowThreadProcessId(window_, nullptr) != GetCurrentThreadId())
      return RPC_E_WRONG_THREAD;
    target.window = Ex_Window::FromHandle(window_);
    if (!target.window) return CO_E_OBJNOTCONNECTED;
    if (control_ && !target.window->IsSameControl(control_, serial_)) return CO_E_OBJNOTCONNECTED;
    target.control = control_;
    return S_OK;
  }

  // Identifiers 1..items are items, the next ones child controls: with 2 items and 2 children, 3
  // is the first child, 4 the second, and 5 is refused. A VARIANT of any type other than VT_I4 is
  // refused too.
  HRESULT ResolveChild(const VARIANT& child, Target& target, ChildRef& ref) const {
    if (HRESULT failed = Resolve(target); failed != S_OK) return failed;
    if (child.vt != VT_I4) return E_INVALIDARG;
    const long id = child.lVal;
    if (id == CHILDID_SELF) {
      ref = ChildRef{};
      return S_OK;
    }
    const long items = ItemCount(target);
    if (id >= 1 && id <= items) {
      ref = ChildRef{ChildRef::kItem, static_cast<int>(id), nullptr};
      return S_OK;
    }
    const std::vector<Ex_Control*> children = ChildControls(target);
    if (id > items && id <= items + static_cast<long>(children.size())) {
      ref = ChildRef{ChildRef::kControl, 0, children[static_cast<size_t>(id - items - 1)]};
      return S_OK;
    }
    return E_INVALIDARG;
  }

  // As ResolveChild, but a child control stands for its own object: what is
  // asked of the parent for the child's identifier is the child's.
  HRESULT ResolveElement(const VARIANT& child, Target& target, ChildRef& ref) const {
    if (HRESULT failed = ResolveChild(child, target, ref); failed != S_OK) return failed;
    if (ref.kind == ChildRef::kControl) {
      target.control = ref.control;
      ref = ChildRef{};
    }
    return S_OK;
  }

  static long ItemCount(const Target& target) {
    AccessibleControl* control = AccessibleOf(target.control);
    return control ? control->AccessibleItemCount() : 0;
  }
  // Called only for kItem references, which ResolveChild gives only when the control's interface
  // reported items, so the interface exists here.
  static AccessibleItem ItemOf(const Target& target, int item) {
    return AccessibleOf(target.control)->AccessibleItemAt(item);
  }
  // Collected anew on every call, in the FirstChild/NextSibling order that fixes the child
  // identifiers.
  static std::vector<Ex_Control*> ChildControls(const Target& target) {
    std::vector<Ex_Control*> children;
    Ex_Control* first =
        target.control ? target.control->FirstChild() : target.window->FirstControl();
    for (Ex_Control* c = first; c; c = c->NextSibling()) children.push_back(c);
    return children;
  }
  // The child of the target that is `control` or holds it; null for none.
  static Ex_Control* DirectChildHolding(const Target& target, Ex_Control* control) {
    // For the window object target.control is null, so a top-level control, whose Parent() is
    // null, is the match; a null control gives null.
    for (Ex_Control* c = control; c; c = c->Parent())
      if (c->Parent() == target.control) return c;
    return nullptr;
  }

  HRESULT AnswerChild(const Target& target, long id, VARIANT* out) const {
    const long items = ItemCount(target);
    // The caller has checked that id lies in 1..count, so an id past the items always indexes a
    // child control.
    if (id <= items) {
      out->vt = VT_I4;
      out->lVal = id;
      return S_OK;
    }
    out->vt = VT_DISPATCH;
    out->pdispVal = ObjectOf(ChildControls(target)[static_cast<size_t>(id - items - 1)]);
    return S_OK;
  }

  // Returns a new object whose one reference passes to the caller; a null control or a lost window
  // gives serial 0, the window object.
  IDispatch* ObjectOf(Ex_Control* control) const {
    Ex_Window* window = Ex_Window::FromHandle(window_);
    const std::uint64_t serial = control && window ? window->ControlSerial(control) : 0;
    return MakeAccessibleObject(window_, control, serial);
  }

  static long RoleOf(Ex_Control* control) {
    if (AccessibleControl* accessible = AccessibleOf(control)) return accessible->AccessibleRole();
    // Controls without the interface are reported as plain client areas.
    return ROLE_SYSTEM_CLIENT;
  }

  // Names in order of preference: the control's own name, its tooltip, then a label found by
  // position.
  static std::wstring NameOf(Ex_Control* control) {
    AccessibleControl* accessible = AccessibleOf(control);
    std::wstring name = accessible ? accessible->AccessibleName() : std::wstring();
    if (!name.empty()) return name;
    if (const Text tip = control->TooltipText(); !tip.empty()) return ToWindowsWide(tip);
    // An unnamed field is named by the static text on its left: the
    // nearest one that shares some of its height and starts before it.
    const RectF field = control->Bounds();
    Ex_Control* first = control->Parent() ? control->Parent()->FirstChild()
                                          : control->WindowObject()->FirstControl();
    AccessibleControl* label = nullptr;
    float labelLeft = 0;
    for (Ex_Control* c = first; c; c = c->NextSibling()) {
      AccessibleControl* text = AccessibleOf(c);
      if (c == control || !text || text->AccessibleRole() != ROLE_SYSTEM_STATICTEXT) continue;
      const RectF b = c->Bounds();
      // The vertical ranges must overlap, touching edges excluded.
      const bool sameRow = b.Y < field.Y + field.Height && field.Y < b.Y + b.Height;
      // Labels start strictly left of the field and the largest X wins: for a field at X=200,
      // labels at X=20 and X=120 on its row give the one at 120, and one at X=250 is skipped.
      if (!sameRow || b.X >= field.X || (label && b.X <= labelLeft)) continue;
      label = text;
      labelLeft = b.X;
    }
    if (label) return label->AccessibleName();
    return {};
  }

  // A disabled control is unavailable and never focusable or focused; controls of Kind() 1 and
  // static texts are not reported focusable; FOCUSED is set only together with FOCUSABLE.
  static long StateOf(Ex_Window* window, Ex_Control* control) {
    AccessibleControl* accessible = AccessibleOf(control);
    long bits = accessible ? accessible->AccessibleState() : 0;
    if (!ShownWithAncestors(control)) bits |= STATE_SYSTEM_INVISIBLE;
    if (control->Disabled()) {
      bits |= STATE_SYSTEM_UNAVAILABLE;
    } else if (control->Focusable() && control->Kind() != 1 &&
               RoleOf(control) != ROLE_SYSTEM_STATICTEXT) {
      bits |= STATE_SYSTEM_FOCUSABLE;
      if (window->Focus() == control) bits |= STATE_SYSTEM_FOCUSED;
    }
    return bits;
  }

  // `ref` is the target itself or one of its items (ResolveElement).
  static std::wstring DefaultActionOf(const Target& target, const ChildRef& ref) {
    // For the window object the interface lookup gives null, so it has no action.
    AccessibleControl* control = AccessibleOf(target.control);
    if (!control) return {};
    return ref.kind == ChildRef::kItem ? control->AccessibleItemAction(ref.item)
                                       : control->AccessibleDefaultAction();
  }

  // Whether the target control may be acted on now as input would: the
  // window takes input (no modal box is up over it) and the control is
  // shown and enabled.
  static bool TakesAction(const Target& target) {
    // False for the window object, which has no control to act on.
    return target.control && target.window->TakesInput() && !target.control->Disabled() &&
           ShownWithAncestors(target.control);
  }

  // Defined after ItemEnumerator, whose complete type it needs.
  static HRESULT SelectionEnumerator(const std::vector<int>& items, VARIANT* out);

  // Atomic so AddRef and Release may come from any thread, while the IAccessible methods refuse
  // other threads in Resolve.
  std::atomic<ULONG> references_{1};
  HWND window_;
  // Null for the window object; compared with serial_ before any use.
  Ex_Control* control_;
  std::uint64_t serial_;
};

// The child identifiers of a multiple selection, as clients enumerate them.
class ItemEnumerator final : public IEnumVARIANT {
 public:
  // The start is clamped to the list's size so Left() never wraps around.
  explicit ItemEnumerator(std::vector<int> items, size_t next = 0)
      : items_(std::move(items)), next_(std::min(next, items_.size())) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IEnumVARIANT)) {
      *out = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // The position never passes the end, and counts are compared with what is
  // left rather than added to it, so no count overflows it.
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
    if (!out) return E_POINTER;
    // With 3 items and the position at 2, asking for 5 gives 1 item, advances to the end and
    // returns S_FALSE; asking for 0 gives S_OK.
    const ULONG given = static_cast<ULONG>(std::min<size_t>(wanted, Left()));
    for (ULONG i = 0; i < given; ++i) {
      VariantInit(&out[i]);
      out[i].vt = VT_I4;
      out[i].lVal = items_[next_ + i];
    }
    next_ += given;
    if (fetched) *fetched = given;
    return given == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    // Skipping past the end leaves the position at the end and returns S_FALSE.
    if (count > Left()) {
      next_ = items_.size();
      return S_FALSE;
    }
    next_ += count;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
    if (!copy) return E_POINTER;
    *copy = new (std::nothrow) ItemEnumerator(items_, next_);
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  size_t Left() const { return items_.size() - next_; }

  std::atomic<ULONG> references_{1};
  std::vector<int> items_;
  size_t next_ = 0;
};

// The VARIANT takes the enumerator's one reference; on allocation failure it is left VT_EMPTY so
// the client has nothing to release.
HRESULT AccessibleObject::SelectionEnumerator(const std::vector<int>& items, VARIANT* out) {
  out->vt = VT_UNKNOWN;
  out->punkVal = new (std::nothrow) ItemEnumerator(items);
  if (!out->punkVal) out->vt = VT_EMPTY;
  return out->punkVal ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Null when allocation fails; otherwise the caller owns the object's first reference.
IAccessible* MakeAccessibleObject(HWND window, Ex_Control* control, std::uint64_t serial) {
  return new (std::nothrow) AccessibleObject(window, control, serial);
}
