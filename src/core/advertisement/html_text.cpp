/*
 * Parses a page with gumbo, walks the tree depth first to gather views of its text nodes, and
 * joins those views while the tree that owns their memory is still alive.
 */
#include "core/advertisement/html_text.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace reelnest::advertisement {
namespace {

// Gives the tree back to gumbo with the same options it was parsed with, since these carry the
// deallocator.
struct OutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

void collect_text_nodes(const GumboNode& node, std::vector<std::string_view>& texts) {
  switch (node.type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      texts.emplace_back(node.v.text.text);
      return;
    case GUMBO_NODE_DOCUMENT:
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      // `v` is a union: a document node has no element part, so its tag must not be read.
      if (node.type != GUMBO_NODE_DOCUMENT &&
          (node.v.element.tag == GUMBO_TAG_SCRIPT || node.v.element.tag == GUMBO_TAG_STYLE)) {
        return;
      }
      const GumboVector& children =
          node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
      for (unsigned int i = 0; i < children.length; ++i) {
        collect_text_nodes(*static_cast<const GumboNode*>(children.data[i]), texts);
      }
      return;
    }
    case GUMBO_NODE_COMMENT:
      return;
  }
}

}  // namespace

std::string html_text_content(std::string_view html) {
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
  if (!output) {
    return {};
  }
  std::vector<std::string_view> texts;
  collect_text_nodes(*output->document, texts);
  std::string content;
  // "<p>a</p><p>b</p>" yields the views "a" and "b", joined as "a\nb"; the line feed goes before
  // each view but the first.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      content += '\n';
    }
    content += texts[i];
  }
  return content;
}

}  // namespace reelnest::advertisement
