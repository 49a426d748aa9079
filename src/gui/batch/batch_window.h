#pragma once

#include <QString>

#include "gui/kit/user_interface_window.h"

namespace reelnest::gui {

class DialogProvider;
class DirectDownloadCard;
class JobRunner;
class LinkList;
class SaveCard;
class TelegramPosting;

// Where a direct download goes: the trimmed link and the destination folder.
struct DirectDownloadTarget {
  QString link;
  QString destination;
};

// The window a batch run or a direct download starts from: what it shows makes the request, its
// jobs run it, and the titles built go to its posting queue.
class BatchWindow : public UserInterfaceWindow {
 public:
  virtual JobRunner& jobs() = 0;
  virtual LinkList& link_list() = 0;
  virtual SaveCard& save_card() = 0;
  virtual DirectDownloadCard& direct_download_card() = 0;
  virtual bool trailer_enabled() const = 0;
  virtual bool make_icon_enabled() const = 0;
  virtual QString dubsub_mode() const = 0;
  virtual bool auto_post_enabled() const = 0;
  virtual TelegramPosting& telegram() = 0;
  virtual DirectDownloadTarget direct_download_target() const = 0;
  virtual DialogProvider& dialogs() = 0;
  // Opens the settings of the TMDB key and the proxy.
  virtual void open_tmdb_key_settings() = 0;

 protected:
  ~BatchWindow() = default;
};

}  // namespace reelnest::gui
