/*
 * Checks the resource table's id numbering, its typed look-up, that removal drops only the table's
 * own share of a resource, and the set of tables kept one per web view. Resources are held as
 * shared pointers, so Counted's counter shows exactly when the last owner lets go.
 */
#include <gtest/gtest.h>

#include "velmora/shell/groups/resource_table.hpp"

namespace velmora::shell::groups {
namespace {

// Raises the caller's counter when built and lowers it when destroyed, so alive equals the number
// of live instances.
struct Counted : Resource {
  explicit Counted(int& alive) : alive(alive) { ++alive; }
  ~Counted() override { --alive; }
  int& alive;
};
struct Other : Resource {};

TEST(ResourceTable, IdsCountUpFromOneAndAreNotReusedAfterRemoval) {
  ResourceTable table;
  EXPECT_EQ(table.add(std::make_shared<Other>()), 1u);
  EXPECT_EQ(table.add(std::make_shared<Other>()), 2u);
  EXPECT_TRUE(table.remove(2));
  EXPECT_FALSE(table.remove(2));
  EXPECT_EQ(table.add(std::make_shared<Other>()), 3u);
  EXPECT_EQ(table.size(), 2u);
}

TEST(ResourceTable, FindAsChecksTheType) {
  ResourceTable table;
  int alive = 0;
  const ResourceId id = table.add(std::make_shared<Counted>(alive));
  EXPECT_NE(table.find_as<Counted>(id), nullptr);
  EXPECT_EQ(table.find_as<Other>(id), nullptr);
  EXPECT_EQ(table.find(id + 1), nullptr);
}

TEST(ResourceTable, ACallHoldingAResourceKeepsItAliveAfterRemoval) {
  ResourceTable table;
  int alive = 0;
  const ResourceId id = table.add(std::make_shared<Counted>(alive));
  auto held = table.find(id);
  EXPECT_TRUE(table.remove(id));
  EXPECT_EQ(alive, 1);
  held.reset();
  EXPECT_EQ(alive, 0);
}

TEST(ResourceTables, OneTablePerWebViewDroppedWithIt) {
  ResourceTables tables;
  int alive = 0;
  EXPECT_EQ(tables.find("main"), nullptr);
  auto main = tables.table_for("main");
  EXPECT_EQ(tables.table_for("main"), main);
  EXPECT_NE(tables.table_for("second"), main);
  main->add(std::make_shared<Counted>(alive));
  // The local share is dropped first, so removing the table leaves the Counted resource with no
  // owner, which is why alive then reaches 0.
  main.reset();
  tables.remove("main");
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(tables.find("main"), nullptr);
  EXPECT_NE(tables.find("second"), nullptr);
}

}  // namespace
}  // namespace velmora::shell::groups
