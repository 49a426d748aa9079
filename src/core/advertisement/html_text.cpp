#include "core/advertisement/html_text.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace reelnest::advertisement {
namespace {

// The parser's tree building takes time quadratic in the depth of unclosed elements and in the
// attributes of one tag. The markup is cut where it has spent its share of both: each '<' and
// each start of a word counts one unit, which leaves pages of several thousand words whole.
constexpr std::size_t MAX_MARKUP_UNITS = 8192;

// Attribute names start after white space, '/' or a closing quote.
bool separates_words(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '"' ||
         c == '\'';
}

std::string_view bounded_markup(std::string_view html) {
  std::size_t units = 0;
  bool after_separator = true;
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    const bool separator = separates_words(c);
    if (c == '<' || (after_separator && !separator)) {
      if (++units > MAX_MARKUP_UNITS) {
        // A tag cut in two would end the page with its start as text: cut before the tag.
        const std::size_t tag = html.rfind('<', i);
        const bool in_tag = tag != std::string_view::npos && html.find('>', tag) >= i;
        return html.substr(0, in_tag ? tag : i);
      }
    }
    after_separator = separator || c == '<';
  }
  return html;
}

// Gives the tree back to gumbo with the same options it was parsed with, since these carry the
// deallocator.
struct OutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

const GumboVector* children_of(const GumboNode& node) {
  switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
      return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      if (node.v.element.tag == GUMBO_TAG_SCRIPT || node.v.element.tag == GUMBO_TAG_STYLE) {
        return nullptr;
      }
      return &node.v.element.children;
    default:
      return nullptr;
  }
}

bool is_text(const GumboNode& node) {
  return node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
         node.type == GUMBO_NODE_CDATA;
}

// Walks the tree with a stack of its own: a page's elements may nest thousands deep.
std::vector<std::string_view> text_nodes(const GumboNode& root) {
  std::vector<std::string_view> texts;
  std::vector<const GumboNode*> pending{&root};
  while (!pending.empty()) {
    const GumboNode& node = *pending.back();
    pending.pop_back();
    if (is_text(node)) {
      texts.emplace_back(node.v.text.text);
    } else if (const GumboVector* children = children_of(node)) {
      for (unsigned int i = children->length; i > 0; --i) {
        pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
      }
    }
  }
  return texts;
}

}  // namespace

std::string html_text_content(std::string_view html) {
  html = bounded_markup(html);
  GumboOptions options = kGumboDefaultOptions;
  // Recorded parse errors cost memory quadratic in the markup, and nothing reads them.
  options.max_errors = 0;
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&options, html.data(), html.size()));
  if (!output) {
    return {};
  }
  const std::vector<std::string_view> texts = text_nodes(*output->document);
  std::string content;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      content += '\n';
    }
    content += texts[i];
  }
  return content;
}

}  // namespace reelnest::advertisement
