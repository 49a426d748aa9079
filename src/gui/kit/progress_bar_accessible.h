#pragma once

// The rounded progress bar as assistive technology sees it: a progress bar (not a plain frame)
// whose value runs from 0 to 100 per cent, with the share the bar shows now.
namespace reelnest::gui {

// Registers the bar's accessible interface with Qt; the first call does it, later ones nothing.
void install_progress_bar_accessibility();

}  // namespace reelnest::gui
