#pragma once
// The columns of the main window's two lists: what the composition creates,
// and the numbers (from 1) by which the program writes and reads cells.
#include <array>
#include <string_view>

// A column of a report list; alignment is the list view's code: 0 near,
// 1 centre, 2 far.
struct ListColumnSpec {
  std::string_view title;
  int width;
  int alignment;
};

inline constexpr std::array<ListColumnSpec, 6> kResultColumns{{
    {"No.", 28, 1},
    {"应用名称", 200, 0},
    {"版本", 50, 0},
    {"价钱", 40, 0},
    {"大小/MB", 56, 2},
    {"下载地址", 600, 0},
}};

inline constexpr int kResultNameColumn = 2;
inline constexpr int kResultVersionColumn = 3;
inline constexpr int kResultPriceColumn = 4;
inline constexpr int kResultSizeColumn = 5;
inline constexpr int kResultStorePageColumn = 6;

// The date column lies past the list's right edge: the list scrolls to it.
inline constexpr std::array<ListColumnSpec, 4> kHistoryColumns{{
    {"No.", 35, 1},
    {"版本", 100, 0},
    {"版本ID", 100, 0},
    {"日期", 80, 0},
}};

inline constexpr int kHistoryVersionColumn = 2;
inline constexpr int kHistoryIdentifierColumn = 3;
inline constexpr int kHistoryDateColumn = 4;
