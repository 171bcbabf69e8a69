#pragma once
// Renders a node table as text so a test can state a whole table in one line:
// nodes are separated by " | ", each written depth,name,type,value,parentKind.
#include <string>
#include <vector>

#include "json/json_document.h"

inline std::string NodeTable(const JsonDocument& document) {
  std::vector<JsonNode> nodes;
  document.CopyAllNodes(nodes);
  std::string table;
  for (const JsonNode& node : nodes) {
    if (!table.empty()) table += " | ";
    table += std::to_string(node.depth) + "," + node.name + "," + std::to_string(node.type) + "," +
             node.value + "," + std::to_string(node.parentKind);
  }
  return table;
}

inline JsonDocument Parsed(std::string_view json, bool strict = false, bool namingMode = false) {
  JsonDocument document;
  document.ParseText(json, strict, namingMode);
  return document;
}
