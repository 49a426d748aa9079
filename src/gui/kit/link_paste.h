#pragma once

#include <QString>
#include <QStringList>

// How pasted text becomes link rows.
namespace reelnest::gui {

// The pieces of `text` between new lines, spaces, tabs and commas (Latin or Persian), with
// the invisible marks of a copied link stripped. When any piece holds an IMDb code, only the
// pieces that do; otherwise every piece, so that nothing typed is lost.
QStringList links_in_pasted_text(const QString& text);

// Whether `text` holds an IMDb title code ("tt" and digits).
bool holds_imdb_code(const QString& text);

}  // namespace reelnest::gui
