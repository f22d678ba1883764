/*
 * Checks FrontEndAssetSet against tables made by the test builder: an empty set finds and lists
 * nothing, lookups decode Brotli-stored files by exact key, list hands back the stored bytes,
 * broken streams find nothing, and a page's hashes are the global ones followed by its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/assets/front_end_asset_set.hpp"
#include "velmora/test_support/asset_table/asset_table_builder.hpp"

namespace velmora::assets {
namespace {

using test_support::asset_table::brotli_compress;
using test_support::asset_table::build_table;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(EmptyAssetSet, FindsNothingAndListsNothing) {
  const FrontEndAssetSet set = FrontEndAssetSet::empty();
  EXPECT_EQ(set.files.seed, 0xe207de9eb6020399ULL);
  EXPECT_EQ(set.page_hashes.seed, 0xe207de9eb6020399ULL);
  // The sv literals keep the embedded NUL, so "a\0b" is a three-byte key rather than "a".
  for (std::string_view key : {"index.html"sv, ""sv, "index.html/index.html"sv, "assets/app.js"sv, "a\0b"sv}) {
    EXPECT_FALSE(set.lookup(key)) << key;
    EXPECT_TRUE(set.script_hashes_for_page(key).empty()) << key;
  }
  EXPECT_TRUE(set.list().empty());
}

// With no displacements the table must not hash at all: hashing would take a
// remainder by the empty list's size.
TEST(EmptyAssetSet, TableWithoutDisplacementsIgnoresItsEntries) {
  const Bytes stored = brotli_compress("<html></html>");
  // The entry holds a real compressed file, so a null result can come only from the missing
  // displacements.
  const FileTable::Entry entries[] = {{"index.html", stored}};
  FileTable table;
  table.seed = 0xe207de9eb6020399ULL;
  table.entries = entries;
  EXPECT_EQ(table.find("index.html"), nullptr);
}

class FilledAssetSet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keys that differ from "assets/app.js" by one trailing byte, an empty key and an empty file
    // check that lookups compare whole keys and decode empty output.
    contents_ = {
        {"index.html", "<!doctype html><title>Velmora</title>"},
        {"", "the empty key is a key like any other"},
        {"assets/app.js", "console.log('app');"},
        {"assets/app.jss", "a key one byte longer"},
        {"assets/app.j", "a key one byte shorter"},
        {"empty.txt", ""},
        {"big.txt", std::string(1 << 20, 'v')},  // decodes far past its stored size
    };
    for (int i = 0; i < 20; ++i) {
      contents_.emplace_back("pages/" + std::to_string(i) + ".html", "page " + std::to_string(i));
    }
    // Each span views bytes in stored_, a deque, whose emplace_back never moves earlier elements,
    // so the spans stay valid.
    std::vector<std::pair<std::string, std::span<const std::uint8_t>>> items;
    for (const auto& [key, text] : contents_) {
      const Bytes& stored = stored_.emplace_back(brotli_compress(text));
      items.emplace_back(key, stored);
    }
    files_ = build_table(items);
    set_.files = files_.table();
  }

  std::vector<std::pair<std::string, std::string>> contents_;
  std::deque<Bytes> stored_;
  test_support::asset_table::BuiltTable<std::span<const std::uint8_t>> files_;
  FrontEndAssetSet set_ = FrontEndAssetSet::empty();
};

TEST_F(FilledAssetSet, EveryStoredKeyDecodesToItsFile) {
  ASSERT_FALSE(files_.displacements.empty());
  for (const auto& [key, text] : contents_) {
    // The found bytes are the decoded file, compared with the original text, not the compressed
    // bytes stored in the table.
    const auto found = set_.lookup(key);
    ASSERT_TRUE(found) << key;
    EXPECT_EQ(*found, bytes_of(text)) << key;
  }
}

TEST_F(FilledAssetSet, KeysNotStoredFindNothing) {
  // Each key misses a stored one by case, one added or removed byte, a leading slash, a trailing
  // NUL or a longer path; the pages stop at 19.
  for (std::string_view key : {"index.htm"sv, "index.html "sv, "INDEX.HTML"sv, "/index.html"sv, "pages/20.html"sv,
                               "assets/app.js/index.html"sv, "index.html\0"sv}) {
    EXPECT_FALSE(set_.lookup(key)) << key;
  }
}

TEST_F(FilledAssetSet, ListGivesStoredBytesInEntryOrder) {
  const auto items = set_.list();
  ASSERT_EQ(items.size(), files_.entries.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].first, files_.entries[i].key);
    // Matching data pointers show that list returns spans into the table's own storage rather than
    // copies.
    EXPECT_EQ(items[i].second.data(), files_.entries[i].value.data());  // as stored, not decoded
    EXPECT_EQ(items[i].second.size(), files_.entries[i].value.size());
  }
}

TEST(AssetSetDecoding, StoredBytesThatAreNotOneWholeStreamGiveNothing) {
  const Bytes good = brotli_compress(std::string(4096, 'x') + "tail");
  // Each variant breaks one whole stream: one byte short, one zero byte past its end, its middle
  // byte inverted, text that is no stream, and no bytes at all; only "good" may decode.
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes trailing = good;
  trailing.push_back(0);
  Bytes flipped = good;
  flipped[flipped.size() / 2] ^= 0xff;
  const Bytes garbage = bytes_of("this is not brotli at all, not even close");
  const Bytes nothing;

  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"good", good},       {"truncated", truncated}, {"trailing", trailing},
      {"flipped", flipped}, {"garbage", garbage},     {"nothing", nothing},
  };
  std::vector<std::pair<std::string, std::span<const std::uint8_t>>> items;
  for (const auto& [key, stored] : cases) items.emplace_back(key, stored);
  const auto built = build_table(items);
  FrontEndAssetSet set = FrontEndAssetSet::empty();
  set.files = built.table();

  EXPECT_TRUE(set.lookup("good"));
  for (std::string_view key : {"truncated", "trailing", "flipped", "garbage", "nothing"}) {
    EXPECT_FALSE(set.lookup(key)) << key;
  }
}

TEST(AssetSetScriptHashes, GlobalHashesComeFirstThenThePagesOwn) {
  // The Style entries still come back in the results below, so script_hashes_for_page does not
  // filter by kind.
  const CspHash global[] = {{CspHashKind::Script, "'sha256-global1'"}, {CspHashKind::Style, "'sha256-global2'"}};
  const CspHash index_page[] = {{CspHashKind::Script, "'sha256-index1'"}, {CspHashKind::Script, "'sha256-index2'"}};
  const CspHash about_page[] = {{CspHashKind::Style, "'sha256-about'"}};
  const auto built = build_table<std::span<const CspHash>>({{"index.html", index_page}, {"about.html", about_page}});
  FrontEndAssetSet set = FrontEndAssetSet::empty();
  set.global_hashes = global;
  set.page_hashes = built.table();

  // Only the value text is compared; the kind is left out.
  auto values = [](const std::vector<CspHash>& hashes) {
    std::vector<std::string_view> out;
    for (const CspHash& hash : hashes) out.push_back(hash.value);
    return out;
  };
  using Values = std::vector<std::string_view>;
  // Globals first, then the page's own in stored order: index.html gives 2 + 2 = 4 values,
  // about.html 2 + 1 = 3, and a page with no entry just the 2 globals.
  EXPECT_EQ(values(set.script_hashes_for_page("index.html")),
            (Values{"'sha256-global1'", "'sha256-global2'", "'sha256-index1'", "'sha256-index2'"}));
  EXPECT_EQ(values(set.script_hashes_for_page("about.html")),
            (Values{"'sha256-global1'", "'sha256-global2'", "'sha256-about'"}));
  EXPECT_EQ(values(set.script_hashes_for_page("missing.html")), (Values{"'sha256-global1'", "'sha256-global2'"}));
}

}  // namespace
}  // namespace velmora::assets
