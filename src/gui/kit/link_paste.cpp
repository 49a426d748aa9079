/*
 * Splits pasted text into candidate links in two passes: the first cuts and cleans the pieces, the
 * second keeps those with an IMDb code, falling back to all pieces if none has one.
 */
#include "gui/kit/link_paste.h"

#include <QRegularExpression>

#include "core/base/unicode_space.h"
#include "core/batch/imdb_code.h"

namespace reelnest::gui {

bool holds_imdb_code(const QString& text) {
  return batch::extract_imdb_id_from_url(text.toStdString()).has_value();
}

QStringList links_in_pasted_text(const QString& text) {
  static const QRegularExpression SEPARATORS(QStringLiteral("[\\s,\\x{060C}]+"));
  QStringList pieces;
  for (const QString& piece : text.split(SEPARATORS, Qt::SkipEmptyParts)) {
    const QString link =
        QString::fromStdString(std::string(base::strip_pasted_link(piece.toStdString())));
    // A piece made only of strippable marks is empty by now and would otherwise become a blank
    // row.
    if (!link.isEmpty()) {
      pieces << link;
    }
  }
  QStringList links;
  for (const QString& piece : pieces) {
    if (holds_imdb_code(piece)) {
      links << piece;
    }
  }
  return links.isEmpty() ? pieces : links;
}

}  // namespace reelnest::gui
