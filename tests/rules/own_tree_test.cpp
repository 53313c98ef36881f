// The search of the strong computer's own next moves: a node per key for one decision, the
// learnt policy's way while little is known, the way that did best once it has been tried enough,
// and no more nodes than it has room for.

#include "rules/own_tree.hpp"

#include <gtest/gtest.h>

namespace telva {
namespace {

// A node of three ways, the first likeliest by the policy.
OwnTreeNode* threeWays(OwnTree& tree, std::uint64_t key) {
  bool made = false;
  OwnTreeNode* n = tree.find(key, made);
  n->edges = 3;
  n->edge[0] = {2, 0, 0, 0.6F, 0.6F};
  n->edge[1] = {5, 0, 0, 0.3F, 0.3F};
  n->edge[2] = {-1, 0, 0, 0.1F, 0.1F};
  return n;
}

TEST(OwnTree, FindsEachKeysNodeAgainAndForgetsThemAllAtTheNextDecision) {
  OwnTree tree(64);
  tree.clear();
  bool made = false;
  OwnTreeNode* a = threeWays(tree, 7);
  OwnTreeNode* b = tree.find(7 + 64, made);  // the same first slot: the next one free
  EXPECT_TRUE(made);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->edges, 0) << "a new node has no ways yet";
  EXPECT_EQ(tree.find(7, made), a);
  EXPECT_FALSE(made);
  EXPECT_EQ(tree.used(), 2);
  tree.clear();
  EXPECT_EQ(tree.used(), 0);
  EXPECT_EQ(tree.find(7, made)->edges, 0) << "the last decision's node is gone";
  EXPECT_TRUE(made);
}

TEST(OwnTree, MakesNoMoreNodesThanItHasRoomForAndFindsTheOldOnesStill) {
  OwnTree tree(16);
  tree.clear();
  bool made = false;
  for (std::uint64_t k = 1; k <= 12; ++k) ASSERT_NE(tree.find(k * 977, made), nullptr) << k;
  EXPECT_EQ(tree.find(13 * 977, made), nullptr) << "three slots in four";
  EXPECT_NE(tree.find(5 * 977, made), nullptr);
  EXPECT_FALSE(made);
}

// Untried, the policy's likeliest way; once a way has lost often and another won, the winner,
// whatever the odds; the results go into the node and each way of the path.
TEST(OwnTree, TakesThePolicysWayFirstAndTheWayThatDidBestOnceTried) {
  OwnTree tree(64);
  tree.clear();
  OwnTreeNode* n = threeWays(tree, 3);
  EXPECT_EQ(OwnTree::select(*n, 0.5, 0.1), 0);
  OwnTree::Path path;
  path.steps[0] = {n, 0};
  path.length = 1;
  for (int i = 0; i < 40; ++i) OwnTree::backup(path, 0.0);
  path.steps[0] = {n, 1};
  for (int i = 0; i < 40; ++i) OwnTree::backup(path, 1.0);
  EXPECT_EQ(n->visits, 80U);
  EXPECT_FLOAT_EQ(n->mean, 0.5F);
  EXPECT_FLOAT_EQ(n->edge[1].mean, 1.0F);
  EXPECT_EQ(n->edge[1].visits, 40);
  EXPECT_EQ(OwnTree::select(*n, 0.5, 0.1), 1);
  EXPECT_EQ(OwnTree::select(*n, 0.0, 0.1), 1) << "without exploring: the best result";
}

}  // namespace
}  // namespace telva
