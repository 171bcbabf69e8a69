// The composed main window as a screen reader or an automation tool sees it:
// only accessibility calls drive the search and read its results.
#include <oleacc.h>

#include <string>
#include <vector>

#include "net/code_page.h"
#include "tests/app/main_window/main_window_test_support.h"
#include "tests/ui/accessible_reading.h"
#include "ui/framework/accessible_object.h"

namespace {

using namespace accessible_reading;

// The client area's control objects, in Tab order; released at the end.
struct ControlObjects {
  // Each pointer holds one reference taken in ReadTree; the destructor gives each back when the
  // test ends.
  std::vector<IAccessible*> objects;
  ~ControlObjects() {
    for (IAccessible* object : objects) object->Release();
  }
  // The first object with this role and name; null for none.
  IAccessible* Find(long role, const std::wstring& name) const {
    // Scans in Tab order, so the first match wins when two objects share a role and a name.
    for (IAccessible* object : objects)
      if (RoleOf(object) == role && NameOf(object) == name) return object;
    return nullptr;
  }
};

class MainWindowAccessibilityTest : public MainWindowTest {
 protected:
  // Fills tree with the client area's children that are full accessible objects. The ASSERT only
  // returns from this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test
  // as well.
  void ReadTree(ControlObjects& tree) {
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(handle, OBJID_CLIENT, kAccessibleInterfaceId,
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long obtained = 0;
    // obtained may be less than count, and only that many VARIANTs are read below.
    AccessibleChildren(client, 0, count, children.data(), &obtained);
    // The client object is released once its children are fetched; each child keeps its own
    // reference.
    client->Release();
    for (long i = 0; i < obtained; ++i) {
      VARIANT& v = children[static_cast<size_t>(i)];
      // Children given as plain child IDs, not VT_DISPATCH, are simple elements without an object
      // of their own and are skipped.
      if (v.vt != VT_DISPATCH || !v.pdispVal) continue;
      IAccessible* object = nullptr;
      v.pdispVal->QueryInterface(kAccessibleInterfaceId, reinterpret_cast<void**>(&object));
      // The IDispatch reference is dropped whether or not the query succeeded; an IAccessible
      // reference, if one was obtained, passes to tree.
      v.pdispVal->Release();
      if (object) tree.objects.push_back(object);
    }
  }
};

TEST_F(MainWindowAccessibilityTest, TheTreeIsTheComposedWindow) {
  // The keyword box is given focus first, so its expected state includes STATE_SYSTEM_FOCUSED.
  window.SetFocusControl(&C().keywordBox, false);
  ControlObjects tree;
  ASSERT_NO_FATAL_FAILURE(ReadTree(tree));
  const struct {
    long role;
    std::wstring name;
    long state;  // among focused, focusable, checked, disabled
  } expected[] = {
      {ROLE_SYSTEM_STATICTEXT, L"应用名称：", 0},
      {ROLE_SYSTEM_STATICTEXT,
       L"等待搜索...（版本软件可以搜索苹果应用并能查看应用历史版本的ID，方便对应用进行降级）", 0},
      {ROLE_SYSTEM_STATICTEXT, L"【历史版本】", 0},
      // Named by the caption on its left.
      {ROLE_SYSTEM_TEXT, L"应用名称：", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
      {ROLE_SYSTEM_PUSHBUTTON, L"开始搜索", STATE_SYSTEM_FOCUSABLE},
      {ROLE_SYSTEM_CHECKBUTTON, L"隐藏收费项目", STATE_SYSTEM_FOCUSABLE},
      {ROLE_SYSTEM_CHECKBUTTON, L"搜索更多内容", STATE_SYSTEM_FOCUSABLE},
  };
  // Other state bits are masked off before comparing, so only these four decide.
  const long kKeep = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED |
                     STATE_SYSTEM_UNAVAILABLE;
  // The caption's objects come first; the controls follow in Tab order.
  size_t at = 0;
  while (at < tree.objects.size() && NameOf(tree.objects[at]) != expected[0].name) ++at;
  // There must be room for the seven expected objects and the two lists that follow them.
  ASSERT_LE(at + std::size(expected) + 2, tree.objects.size());
  for (const auto& e : expected) {
    IAccessible* object = tree.objects[at++];
    EXPECT_EQ(RoleOf(object), e.role) << at;
    EXPECT_EQ(NameOf(object), e.name) << at;
    EXPECT_EQ(StateOf(object) & kKeep, e.state) << at;
  }
  // The result list and then the history list come right after the last check button.
  EXPECT_EQ(RoleOf(tree.objects[at]), ROLE_SYSTEM_LIST);
  EXPECT_EQ(RoleOf(tree.objects[at + 1]), ROLE_SYSTEM_LIST);
  // The close button is looked up anywhere in the tree, not at a fixed place.
  EXPECT_NE(tree.Find(ROLE_SYSTEM_PUSHBUTTON, L"关闭"), nullptr);
}

TEST_F(MainWindowAccessibilityTest, ASearchDrivenOnlyThroughAccessibilityFillsReadableRows) {
  ControlObjects tree;
  ASSERT_NO_FATAL_FAILURE(ReadTree(tree));
  IAccessible* keyword = tree.Find(ROLE_SYSTEM_TEXT, L"应用名称：");
  IAccessible* button = tree.Find(ROLE_SYSTEM_PUSHBUTTON, L"开始搜索");
  ASSERT_NE(keyword, nullptr);
  ASSERT_NE(button, nullptr);
  BSTR value = nullptr;
  // The box starts with its default keyword. put_accValue then replaces it the way an automation
  // client would, without keystrokes.
  ASSERT_EQ(keyword->get_accValue(Child(CHILDID_SELF), &value), S_OK);
  EXPECT_EQ(Take(value), L"游戏");
  BSTR typed = SysAllocString(L"history");
  ASSERT_EQ(keyword->put_accValue(Child(CHILDID_SELF), typed), S_OK);
  SysFreeString(typed);

  // The default action presses the button. WaitFor sees the search begin waiting, and ticking past
  // kAnswerWaitTicks lets the answer arrive and the search return to idle.
  ASSERT_EQ(button->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  ASSERT_TRUE(WaitFor([this] { return app->Search().State() == SearchState::kWaiting; }));
  Tick(kAnswerWaitTicks + 1);
  ASSERT_EQ(app->Search().State(), SearchState::kIdle);
  ASSERT_GT(C().resultList.ItemCount(), 0);

  // The result list: its first row, selected through accSelect, read cell by cell.
  ControlObjects filled;
  // The tree is read again, so its list objects now expose the filled rows.
  ASSERT_NO_FATAL_FAILURE(ReadTree(filled));
  IAccessible* results = nullptr;
  for (IAccessible* object : filled.objects)
    if (RoleOf(object) == ROLE_SYSTEM_LIST) {
      results = object;
      break;
    }
  ASSERT_NE(results, nullptr);
  // Child 1 is the first row.
  ASSERT_EQ(results->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(1)), S_OK);
  // Made from the window's queue.
  ASSERT_TRUE(WaitFor([this] { return C().resultList.SelectedIndex() == 1; }));
  EXPECT_TRUE(StateOf(results, 1) & STATE_SYSTEM_SELECTED);
  // A row's name is its first cell and its description holds the remaining cells. Only each cell's
  // presence is checked, not the order or the separators.
  EXPECT_EQ(NameOf(results, 1), ToWindowsWide(C().resultList.GetItemText(1, 1)));
  BSTR description = nullptr;
  ASSERT_EQ(results->get_accDescription(Child(1), &description), S_OK);
  const std::wstring cells = Take(description);
  for (int column = 2; column <= C().resultList.ColumnCount(); ++column) {
    const std::wstring cell = ToWindowsWide(C().resultList.GetItemText(1, column));
    EXPECT_NE(cells.find(cell), std::wstring::npos) << "column " << column;
  }

  // The history list's rows read the same way.
  app->ShowHistoryVersions();
  ASSERT_GT(C().historyList.ItemCount(), 0);
  IAccessible* history = nullptr;
  for (IAccessible* object : filled.objects)
    if (RoleOf(object) == ROLE_SYSTEM_LIST && object != results) history = object;
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(NameOf(history, 2), ToWindowsWide(C().historyList.GetItemText(2, 1)));
  ASSERT_EQ(history->get_accDescription(Child(2), &description), S_OK);
  const std::wstring versionCells = Take(description);
  // Column 3 of a history row is its version ID.
  EXPECT_NE(versionCells.find(ToWindowsWide(C().historyList.GetItemText(2, 3))),
            std::wstring::npos);
}

}  // namespace
