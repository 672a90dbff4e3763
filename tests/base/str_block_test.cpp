/*
 * Checks helpers that copy strings and bytes into tagged memory blocks, and a list that owns such
 * blocks. The caller frees each block before reusing the variable. String sizes include the
 * terminator, and a null source generally yields size 0 and no block.
 */
#include "base/str_block.h"

#include <gtest/gtest.h>

#include <string>

namespace sf {
namespace {

std::string TagOf(const MemBlock& block) {
  char tag[64];
  MemGetTag(block.handle, tag, sizeof tag);
  return tag;
}

TEST(StrBlock, CopiesIntoTaggedBlocks) {
  MemBlock block;
  EXPECT_EQ(StrDupToBlock(block, "a\x82\xA0", "MY_TAG"), 4);
  EXPECT_STREQ(block.As<char>(), "a\x82\xA0");
  EXPECT_EQ(TagOf(block), "MY_TAG");
  MemFree(block);
  EXPECT_EQ(StrDupToBlock(block, nullptr, "MY_TAG"), 0);
  EXPECT_EQ(block.handle, 0u);

  // The length is given, so the zero inside does not end the copy: three bytes and a terminator
  // make 4.
  EXPECT_EQ(AllocParamString(block, "a\0bc", 3), 4);
  EXPECT_EQ(std::string(block.As<char>(), 4), std::string("a\0b\0", 4));
  EXPECT_EQ(TagOf(block), "VYK_STR_PARAM");
  MemFree(block);
  EXPECT_EQ(AllocParamString(block, nullptr, 3), 0);
  EXPECT_EQ(block.handle, 0u);

  EXPECT_EQ(StrConcatToBlock(block, "ab", "\x82\xA0"), 5);
  EXPECT_STREQ(block.As<char>(), "ab\x82\xA0");
  EXPECT_EQ(TagOf(block), "VYK_STR_ADD_TMP");
  MemFree(block);
  // Two null parts still give a real block with an empty string, which has to be freed.
  EXPECT_EQ(StrConcatToBlock(block, nullptr, nullptr), 1);
  EXPECT_STREQ(block.As<char>(), "");
  MemFree(block);

  DupBytesToBlock(block, "xyz", 2, "BYTES");
  EXPECT_EQ(std::string(block.As<char>(), 2), "xy");
  EXPECT_EQ(TagOf(block), "BYTES");
  MemFree(block);
}

TEST(StrBlock, ListAppendsAndFrees) {
  StrList list;
  StrListAppend(list, "one");
  // A null string still takes a place in the list, with no block and size 0, so later indexes do
  // not shift.
  StrListAppend(list, nullptr);
  StrListAppend(list, "\x82\xA0");
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(TagOf(list.entries), "STRS");
  EXPECT_STREQ(list[0].text.As<char>(), "one");
  EXPECT_EQ(list[0].size, 4);
  EXPECT_EQ(TagOf(list[0].text), "STRS_STR");
  EXPECT_EQ(list[1].text.handle, 0u);
  EXPECT_EQ(list[1].size, 0);
  EXPECT_STREQ(list[2].text.As<char>(), "\x82\xA0");
  EXPECT_EQ(list[2].size, 3);

  // An entry block that cannot grow leaves the list as it was.
  MemInjectFailures(3);
  StrListAppend(list, "four");
  // Switches off injected failures that were not used up, so that later allocations work again.
  MemInjectFailures(0);
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  EXPECT_EQ(MemTakeError(text, caption), 1);
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list[2].text.As<char>(), "\x82\xA0");

  StrListFree(list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.entries.handle, 0u);
}

}  // namespace
}  // namespace sf
