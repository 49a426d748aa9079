#pragma once

#include <QMargins>
#include <vector>

class QLayout;
class QSpacerItem;

namespace reelnest::gui {

// The vertical spacing of a window's layouts: the space between its parts and their top and
// bottom padding. Where the window is too short for its parts at full spacing, every recorded
// spacing shrinks by the same factor, down to a quarter; the parts themselves keep their height.
class ElasticSpacing {
 public:
  // Records the spacers of `layout` (a vertical box) and its top and bottom margins at their
  // present size, as their full size.
  void add_box(QLayout& layout);
  // Records only the top and bottom margins of `layout`.
  void add_padding(QLayout& layout);

  // Sets every spacing so that `needed`, the height the parts ask for at the present spacing,
  // fits into `available` where it can. Returns the height still missing at the spacing set.
  int fit(int needed, int available);

  // The share of the full spacing in force (1 when the window has the height).
  double scale() const { return scale_; }

  // The least share: a quarter still parts the cards; below that they would touch.
  static constexpr double LEAST_SCALE = 1.0 / 4.0;

 private:
  struct Spacer {
    QSpacerItem* item;
    int full;
  };
  struct Padding {
    QLayout* layout;
    QMargins full;
  };
  int total_at(double scale) const;
  void apply(double scale);

  std::vector<Spacer> spacers_;
  std::vector<Padding> paddings_;
  double scale_ = 1.0;
};

}  // namespace reelnest::gui
