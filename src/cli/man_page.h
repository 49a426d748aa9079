#pragma once

#include <string>
#include <string_view>

namespace reelnest::cli {

// Fills the man page of reelnest-cli from cli_option_table(): each marker line of `page_template`
// (".\" table: synopsis", "options", "exit-status" or "environment", a roff comment, so the
// template is a page of its own) becomes that part of the table in roff, the rest is kept as it
// is. Throws std::runtime_error for a marker it does not know and for a template without one of
// them, or with one twice: the page would lack a part of what --help lists.
std::string man_page_from_template(std::string_view page_template);

}  // namespace reelnest::cli
