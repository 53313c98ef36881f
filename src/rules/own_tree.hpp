#pragma once
// The strong computer's own next moves in its play-outs, searched rather than taken from its
// play-out policy: a tree over what it would know at each of those moves (its hand, the card in
// play, the colour to follow, the opponent's count, and the moves before), shared by every made-up
// table, as information-set search does it. Each of its moves there picks the way that did best
// so far on the tables that reached the same knowledge, with the learnt policy's odds as the
// guide while few have (PUCT); the opponent's moves stay the classic order's. It lives for one
// decision: clear() forgets it all at once, without touching its memory.

#include <array>
#include <cstdint>
#include <vector>

namespace telva {

struct OwnTreeEdge {
  std::int8_t place = 0;  // the card's place in the hand, -1 for a draw
  std::uint16_t visits = 0;
  float mean = 0;   // the play-outs' mean result through it
  float prior = 0;  // the learnt policy's odds of it
  float bonus = 0;  // its odds over one more than its visits: kept, so that select() divides not
};

struct OwnTreeNode {
  static constexpr int kMostEdges = 8;
  std::uint32_t visits = 0;
  float mean = 0;
  std::uint8_t edges = 0;
  std::array<OwnTreeEdge, kMostEdges> edge{};
};

class OwnTree {
 public:
  // A path through the tree in one play-out: the nodes and the edge taken at each.
  struct Step {
    OwnTreeNode* node;
    int edge;
  };
  static constexpr int kMostDepth = 4;
  struct Path {
    std::array<Step, kMostDepth> steps{};
    int length = 0;
  };

  // Its memory is taken at the first clear(), so that a strong computer that never searches
  // takes none.
  explicit OwnTree(int slots = 1 << 13) : size_(slots) {}
  // Every node forgotten: a new decision starts.
  void clear();
  // The node of `key`, made empty (no edges) when new (and `made` set); null when it is not there
  // and the tree is full.
  OwnTreeNode* find(std::uint64_t key, bool& made);
  // The edge to take from `node`: the best result so far plus `explore` times its odds over its
  // visits; an edge not yet taken counts as the node's mean less `untried`.
  static int select(const OwnTreeNode& node, double explore, double untried);
  // The result of one play-out, into every node and edge of its path.
  static void backup(const Path& path, double result);
  int used() const { return used_; }

 private:
  // Where each node is, by its key: small, so that looking one up stays in the cache; the
  // nodes themselves are made one after another.
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t stamp = 0;  // the decision it belongs to; another's is an empty slot
    std::uint32_t node = 0;
  };
  int size_;
  std::vector<Slot> slots_;
  std::vector<OwnTreeNode> nodes_;
  std::uint32_t stamp_ = 1;
  int used_ = 0;
};

}  // namespace telva
