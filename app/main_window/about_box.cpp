/*
 * Builds the about box's fixed lines, with the help page address on the third.
 */
#include "app/main_window/about_box.h"

Text AboutText() {
  Text text = "本软件适用于苹果应用的快速搜索，并能打开官方下载页面。\r\n";
  text += "可以查看应用的历史版本，方便APP降级到对应版本！\r\n";
  text += "参考教程 ";
  text += kAboutLink;
  text += "\r\n\r\n";
  text += "本软件仅供学习参考使用，软件难免Bug，关于本软件有意见或者\r\n";
  text += "建议的请反馈到软件发布的帖子！";
  return text;
}
