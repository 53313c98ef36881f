#include "rules/own_tree.hpp"

#include <cmath>

namespace telva {

void OwnTree::clear() {
  if (slots_.empty()) {
    slots_.resize(static_cast<std::size_t>(size_));
    nodes_.resize(static_cast<std::size_t>(size_) / 4 * 3);
  }
  ++stamp_;
  used_ = 0;
  if (stamp_ == 0) {
    // Once in four thousand million decisions: every slot empty again for good.
    for (Slot& s : slots_) s.stamp = 0;
    stamp_ = 1;
  }
}

OwnTreeNode* OwnTree::find(std::uint64_t key, bool& made) {
  made = false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask;; i = (i + 1) & mask) {
    Slot& s = slots_[i];
    if (s.stamp != stamp_) {
      // Three slots in four at most, so that a search ends soon.
      if (used_ == static_cast<int>(nodes_.size())) return nullptr;
      s = Slot{key, stamp_, static_cast<std::uint32_t>(used_)};
      OwnTreeNode& n = nodes_[static_cast<std::size_t>(used_++)];
      n = OwnTreeNode{};
      made = true;
      return &n;
    }
    if (s.key == key) return &nodes_[s.node];
  }
}

int OwnTree::select(const OwnTreeNode& node, double explore, double untried) {
  const auto spread = static_cast<float>(explore * std::sqrt(static_cast<double>(node.visits)));
  const float fresh = (node.visits > 0 ? node.mean : 0.5F) - static_cast<float>(untried);
  int best = 0;
  float top = -1e9F;
  for (int i = 0; i < node.edges; ++i) {
    const OwnTreeEdge& e = node.edge[i];
    const float score = (e.visits > 0 ? e.mean : fresh) + spread * e.bonus;
    // Among equals the first, the policy's own choice: edges are kept by odds, best first.
    if (score > top) {
      top = score;
      best = i;
    }
  }
  return best;
}

void OwnTree::backup(const Path& path, double result) {
  const auto r = static_cast<float>(result);
  for (int i = 0; i < path.length; ++i) {
    OwnTreeNode& n = *path.steps[i].node;
    OwnTreeEdge& e = n.edge[path.steps[i].edge];
    ++n.visits;
    n.mean += (r - n.mean) / static_cast<float>(n.visits);
    if (e.visits < UINT16_MAX) {
      ++e.visits;
      e.mean += (r - e.mean) / e.visits;
      e.bonus = e.prior / (1.0F + e.visits);
    }
  }
}

}  // namespace telva
