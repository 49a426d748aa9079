#include "gui/shell/reading_tab_order.h"

#include <algorithm>

namespace reelnest::gui {
namespace {

struct Placed {
  QWidget* widget;
  QRect rect;
};

QRect rect_in(const QWidget& widget, const QWidget& root) {
  return {widget.mapTo(&root, QPoint(0, 0)), widget.size()};
}

// Lines from top to bottom, each from right to left: a part starts a new line once its top
// lies below the middle of the line's first part.
void sort_in_reading_order(std::vector<Placed>& parts) {
  std::stable_sort(parts.begin(), parts.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
  auto line_start = parts.begin();
  while (line_start != parts.end()) {
    const int middle = line_start->rect.center().y();
    auto line_end = std::find_if(line_start, parts.end(),
                                 [middle](const Placed& p) { return p.rect.top() > middle; });
    std::stable_sort(line_start, line_end, [](const Placed& a, const Placed& b) {
      return a.rect.center().x() > b.rect.center().x();
    });
    line_start = line_end;
  }
}

QWidget* block_of(QWidget* widget, const std::vector<QWidget*>& blocks) {
  for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (std::find(blocks.begin(), blocks.end(), at) != blocks.end()) {
      return at;
    }
  }
  return widget;
}

}  // namespace

std::vector<QWidget*> reading_order(QWidget& root, const std::vector<QWidget*>& blocks) {
  std::vector<Placed> block_parts;
  std::vector<std::pair<QWidget*, Placed>> stops;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if ((widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isVisibleTo(&root)) {
      continue;
    }
    QWidget* block = block_of(widget, blocks);
    if (std::none_of(block_parts.begin(), block_parts.end(),
                     [block](const Placed& p) { return p.widget == block; })) {
      block_parts.push_back({block, rect_in(*block, root)});
    }
    stops.push_back({block, {widget, rect_in(*widget, root)}});
  }
  sort_in_reading_order(block_parts);
  std::vector<QWidget*> order;
  for (const Placed& block : block_parts) {
    std::vector<Placed> inside;
    for (const auto& [owner, stop] : stops) {
      if (owner == block.widget) {
        inside.push_back(stop);
      }
    }
    sort_in_reading_order(inside);
    for (const Placed& stop : inside) {
      order.push_back(stop.widget);
    }
  }
  return order;
}

void set_reading_tab_order(QWidget& root, const std::vector<QWidget*>& blocks) {
  const std::vector<QWidget*> order = reading_order(root, blocks);
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

}  // namespace reelnest::gui
