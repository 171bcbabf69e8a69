#pragma once
// The node queries written as plain scans of the table from its start, the
// way their results are defined. The fuzzer checks the document's indexed
// queries against these.
#include <cstdint>
#include <string_view>
#include <vector>

#include "json/json_node.h"

namespace reference {

using Nodes = std::vector<JsonNode>;

std::int32_t FindNode(const Nodes& nodes, std::string_view path, std::int32_t start = 0,
                      bool fromStart = false);
std::int32_t MemberCount(const Nodes& nodes, std::int32_t index);
std::int32_t DescendantCount(const Nodes& nodes, std::int32_t index);
std::int32_t ChildIndex(const Nodes& nodes, std::int32_t index, std::int32_t position);
std::int32_t AncestorIndex(const Nodes& nodes, std::int32_t index, std::int32_t levels);
std::int32_t SiblingPosition(const Nodes& nodes, std::int32_t index);

}  // namespace reference
