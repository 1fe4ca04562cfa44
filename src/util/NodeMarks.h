#pragma once
// Marks the game puts on any node (widgets or not) without the node's kind
// having a field for it. A mark dies with its node.
#include "engine/Node.h"

class NodeMarks {
public:
    // The node's `type` mark (g_enum_n_node_type), 0 when it has none.
    static int getType(const engine::Node* node);
    static void setType(engine::Node* node, int type);
};
