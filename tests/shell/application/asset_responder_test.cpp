/*
 * Tests respond_with_asset on an empty asset set and on a filled one. The FilledAssets fixture
 * Brotli-compresses each file and builds lookup tables over the compressed bytes and over one
 * page's CSP hashes. It then points the asset set at those tables and at the global hashes. The
 * tests check the path fallback chain, the content types, and how page hashes join a configured
 * Content-Security-Policy.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "velmora/shell/application/asset_responder.hpp"
#include "velmora/test_support/asset_table/asset_table_builder.hpp"

namespace velmora::shell::application {
namespace {

// Turns the body into text so it can be compared with the uncompressed file contents.
std::string text_of(const runtime::IpcResponse& response) { return {response.body.begin(), response.body.end()}; }

std::optional<std::string_view> header_of(const runtime::IpcResponse& response, std::string_view name) {
  return find_header(response.headers, name);
}

TEST(AssetResponder, TheEmptySetAnswersEveryPathWithNotFound) {
  const auto set = assets::FrontEndAssetSet::empty();
  // Even the root and index.html give 404, since the empty set has no page to fall back to.
  for (const std::string path : {"", "index.html", "assets/app.js", "/"}) {
    const runtime::IpcResponse response = respond_with_asset(set, std::nullopt, path);
    EXPECT_EQ(response.status, 404) << path;
  }
}

class FilledAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables hold spans into compressed_ and page_hashes_, so set_ is valid only while the
    // fixture lives.
    for (const auto& [key, text] : files_) compressed_.push_back(test_support::asset_table::brotli_compress(text));
    std::vector<std::pair<std::string, std::span<const std::uint8_t>>> items;
    // Pairs each path with its compressed bytes by index; this works because compressed_ was
    // filled in the order of files_.
    for (std::size_t i = 0; i < files_.size(); ++i) items.emplace_back(files_[i].first, compressed_[i]);
    files_table_ = test_support::asset_table::build_table(items);
    // Only about.html has hashes of its own.
    page_table_ = test_support::asset_table::build_table<std::span<const assets::CspHash>>(
        {{"about.html", std::span<const assets::CspHash>(page_hashes_)}});
    set_.files = files_table_.table();
    set_.global_hashes = global_hashes_;
    set_.page_hashes = page_table_.table();
  }

  const std::vector<std::pair<std::string, std::string>> files_{
      {"index.html", "<h1>home</h1>"},
      {"about.html", "<h1>about</h1>"},
      {"docs/index.html", "<h1>docs</h1>"},
      {"app.js", "console.log(1)"},
  };
  // The global hash is a script hash, so in the policy cases it joins only script-src, never
  // style-src.
  const std::vector<assets::CspHash> global_hashes_{{assets::CspHashKind::Script, "'sha256-global'"}};
  const std::vector<assets::CspHash> page_hashes_{{assets::CspHashKind::Style, "'sha256-about-style'"},
                                                  {assets::CspHashKind::Script, "'sha256-about'"}};
  std::vector<std::vector<std::uint8_t>> compressed_;
  test_support::asset_table::BuiltTable<std::span<const std::uint8_t>> files_table_;
  test_support::asset_table::BuiltTable<std::span<const assets::CspHash>> page_table_;
  assets::FrontEndAssetSet set_;
};

TEST_F(FilledAssets, TheLookUpChainTriesThePathThenHtmlThenIndexThenTheRootPage) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"app.js", "console.log(1)"},       // the path itself
      {"about", "<h1>about</h1>"},        // + ".html"
      {"docs", "<h1>docs</h1>"},          // + "/index.html"
      {"", "<h1>home</h1>"},              // the root
      {"missing/page", "<h1>home</h1>"},  // "index.html" last
      {"/about", "<h1>about</h1>"},       // a leading slash is the same path
  };
  // Every path resolves to some page with status 200, including a missing path, which ends at
  // index.html.
  for (const auto& [path, body] : cases) {
    const runtime::IpcResponse response = respond_with_asset(set_, std::nullopt, path);
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(text_of(response), body) << path;
  }
  // The content type follows the file actually found, so "about" resolves to about.html and is
  // served as HTML.
  EXPECT_EQ(respond_with_asset(set_, std::nullopt, "app.js").content_type, "text/javascript");
  EXPECT_EQ(respond_with_asset(set_, std::nullopt, "about").content_type, "text/html");
}

TEST_F(FilledAssets, WithNoPolicyConfiguredAPageCarriesNone) {
  // With no configured policy the page carries no header, even though hashes exist for it.
  EXPECT_FALSE(header_of(respond_with_asset(set_, std::nullopt, "about.html"), "Content-Security-Policy"));
}

// configured is built either from policy text or from a directive map, as the last case shows.
struct PolicyCase {
  definition::ContentSecurityPolicy configured;
  std::string served;
};

TEST_F(FilledAssets, APagesHashesJoinTheConfiguredPolicy) {
  using Directives = std::unordered_map<std::string, std::vector<std::string>>;
  // Hashes are appended after the configured sources, the global one before the page's own. A
  // directive the policy lacks is appended after the configured directives, starting from
  // default-src's sources.
  const PolicyCase cases[] = {
      {"script-src 'self'; style-src 'self'",
       "script-src 'self' 'sha256-global' 'sha256-about'; style-src 'self' 'sha256-about-style'"},
      // a missing directive starts from default-src, so nothing allowed before is refused
      {"default-src 'self' https://cdn.example; img-src *",
       "default-src 'self' https://cdn.example; img-src *; "
       "script-src 'self' https://cdn.example 'sha256-global' 'sha256-about'; "
       "style-src 'self' https://cdn.example 'sha256-about-style'"},
      // scripts and styles are not restricted: nothing to add
      {"img-src *", "img-src *"},
      // names in any case, the first of two directives, stray blanks and semicolons
      {" Script-Src  'none' ;; script-src * ", "script-src 'none' 'sha256-global' 'sha256-about'; script-src *"},
      // the map form, in name order
      {Directives{{"style-src", {"'self'"}}, {"default-src", {"'none'"}}},
       "default-src 'none'; style-src 'self' 'sha256-about-style'; script-src 'none' 'sha256-global' 'sha256-about'"},
  };
  for (const PolicyCase& c : cases) {
    EXPECT_EQ(header_of(respond_with_asset(set_, c.configured, "about.html"), "Content-Security-Policy"), c.served);
  }
  // A script file is no page: it carries no policy of its own.
  EXPECT_FALSE(header_of(respond_with_asset(set_, cases[0].configured, "app.js"), "Content-Security-Policy"));
}

}  // namespace
}  // namespace velmora::shell::application
