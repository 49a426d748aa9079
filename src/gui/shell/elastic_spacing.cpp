/*
 * Fits recorded spacing to a given height with one common factor. The add methods note each full
 * size, fit derives the factor, and apply writes the scaled sizes. Scaling starts from the full
 * sizes each time, so rounding does not build up. Record layouts before the first shrink, and keep
 * them alive, since only pointers are held.
 */
#include "gui/shell/elastic_spacing.h"

#include <QLayout>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>

namespace reelnest::gui {
namespace {

int scaled(int full, double scale) {
  return static_cast<int>(std::lround(full * scale));
}

}  // namespace

void ElasticSpacing::add_box(QLayout& layout) {
  for (int i = 0; i < layout.count(); ++i) {
    if (QSpacerItem* spacer = layout.itemAt(i)->spacerItem()) {
      const int height = spacer->sizeHint().height();
      // Skips stretches, which expand, and spacers without height.
      if (height > 0 && spacer->expandingDirections() == Qt::Orientations()) {
        spacers_.push_back({spacer, height});
      }
    }
  }
  add_padding(layout);
}

void ElasticSpacing::add_padding(QLayout& layout) {
  paddings_.push_back({&layout, layout.contentsMargins()});
}

// Rounds each part separately, as apply does, so the sum matches what is set: two spacers of 5 at
// 0.5 give 3 + 3 = 6, not 5.
int ElasticSpacing::total_at(double scale) const {
  int total = 0;
  for (const Spacer& spacer : spacers_) {
    total += scaled(spacer.full, scale);
  }
  for (const Padding& padding : paddings_) {
    total += scaled(padding.full.top(), scale) + scaled(padding.full.bottom(), scale);
  }
  return total;
}

// First converts needed to full spacing. With full 100, needed 900 at scale 1 and available 850,
// the scale is 1 - 50/100 = 0.5 and 0 is returned. With available 780 it stops at 0.25 and returns
// 900 - 100 + 25 - 780 = 45.
int ElasticSpacing::fit(int needed, int available) {
  const int full = total_at(1.0);
  const int needed_at_full = needed - total_at(scale_) + full;
  double scale = 1.0;
  if (needed_at_full > available && full > 0) {
    scale = std::max(LEAST_SCALE, 1.0 - static_cast<double>(needed_at_full - available) / full);
  }
  if (std::abs(scale - scale_) > 1e-9) {
    apply(scale);
  }
  return std::max(0, needed_at_full - full + total_at(scale) - available);
}

void ElasticSpacing::apply(double scale) {
  scale_ = scale;
  for (const Spacer& spacer : spacers_) {
    spacer.item->changeSize(spacer.item->sizeHint().width(), scaled(spacer.full, scale),
                            QSizePolicy::Minimum, QSizePolicy::Fixed);
  }
  for (const Padding& padding : paddings_) {
    QMargins margins = padding.layout->contentsMargins();
    margins.setTop(scaled(padding.full.top(), scale));
    margins.setBottom(scaled(padding.full.bottom(), scale));
    padding.layout->setContentsMargins(margins);
  }
  // A changed spacer does not tell its layout; invalidating every recorded layout does.
  for (const Padding& padding : paddings_) {
    padding.layout->invalidate();
  }
}

}  // namespace reelnest::gui
