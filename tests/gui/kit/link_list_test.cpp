#include "gui/kit/link_list.h"

#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "gui/kit/context_menu.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

void move_pointer_into(QLineEdit& entry) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&entry, &enter);
}

using LinkListTest = WindowTest;

TEST_F(LinkListTest, PointerEntryPastesTheClipboardOnlyIntoAnEmptyRow) {
  LinkList& links = window().link_list();
  QLineEdit& row = *links.url_entries().front().entry;
  const QString link = q("https://reelnest.example/title/tt0111161/");
  QGuiApplication::clipboard()->setText(link);

  move_pointer_into(row);
  EXPECT_EQ(row.text(), link);
  QGuiApplication::clipboard()->setText(q("https://reelnest.example/title/tt0068646/"));
  move_pointer_into(row);
  EXPECT_EQ(row.text(), link) << "a filled row keeps its text";

  QLineEdit& spaced = links.add_url_field();
  spaced.setText(q(" "));
  move_pointer_into(spaced);
  EXPECT_EQ(spaced.text(), q(" ")) << "a space counts as text";

  const QString two_lines = q("  see https://reelnest.example/title/tt0111161/\nand more ");
  QGuiApplication::clipboard()->setText(two_lines);
  QLineEdit& empty = links.add_url_field();
  move_pointer_into(empty);
  EXPECT_EQ(empty.text(), two_lines) << "inserted unchanged, not trimmed";

  QGuiApplication::clipboard()->clear();
  QLineEdit& untouched = links.add_url_field();
  move_pointer_into(untouched);
  EXPECT_EQ(untouched.text(), QString());
  EXPECT_TRUE(log_lines().isEmpty()) << "auto-paste writes no log line";
}

TEST_F(LinkListTest, ARowAppearingUnderAStillPointerIsNotEnteredByIt) {
  LinkList& links = window().link_list();
  links.url_entries().front().entry->setText(q("filled"));
  QGuiApplication::clipboard()->setText(q("https://reelnest.example/title/tt0111161/"));
  const QPoint still(320, 240);
  QCursor::setPos(still);
  QLineEdit& added = links.add_url_field();

  QEnterEvent appeared(QPointF(5, 5), QPointF(5, 5), QPointF(still));
  QCoreApplication::sendEvent(&added, &appeared);
  EXPECT_EQ(added.text(), QString()) << "the pointer did not move into the new row";

  const QPoint moved = still + QPoint(0, 40);
  QEnterEvent entered(QPointF(5, 5), QPointF(5, 5), QPointF(moved));
  QCoreApplication::sendEvent(&added, &entered);
  EXPECT_EQ(added.text(), q("https://reelnest.example/title/tt0111161/"));
}

TEST_F(LinkListTest, RowsAreAddedRemovedButNeverTheLastAndClearedInPlace) {
  LinkList& links = window().link_list();
  ASSERT_EQ(links.url_entries().size(), 1u);
  links.url_entries().front().entry->setText(q("only"));
  find<QPushButton>("remove_url_field_button").click();
  ASSERT_EQ(links.url_entries().size(), 1u);
  EXPECT_EQ(links.texts(), QStringList{q("only")}) << "the last row keeps its text";

  find<QPushButton>("add_url_field_button").click();
  find<QPushButton>("add_url_field_button").click();
  ASSERT_EQ(links.url_entries().size(), 3u);
  links.url_entries()[1].entry->setText(q("two"));
  links.url_entries()[2].entry->setText(q("three"));
  find<QPushButton>("remove_url_field_button").click();
  EXPECT_EQ(links.texts(), (QStringList{q("only"), q("two")})) << "the bottom row goes";

  links.add_url_field().setText(q("three"));
  find<QPushButton>("clear_url_fields_button").click();
  EXPECT_EQ(links.texts(), (QStringList{QString(), QString(), QString()}));
  EXPECT_EQ(log_lines(), QStringList{q("[15:09:26] تمام لینکها پاک شدند")});
  EXPECT_EQ(find<QWidget>("urls_frame").findChildren<QLineEdit*>().size(), 3);
}

TEST_F(LinkListTest, ContextMenuCopiesTheSelectionAndPastesAtTheCursor) {
  QLineEdit& row = *window().link_list().url_entries().front().entry;
  EXPECT_EQ(row.contextMenuPolicy(), Qt::CustomContextMenu);
  const std::unique_ptr<QMenu> menu = entry_context_menu(row);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), q("کپی"));
  EXPECT_EQ(actions[1]->text(), q("چسباندن"));

  row.setText(q("tt0111161 tail"));
  row.setSelection(0, 9);
  actions[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), q("tt0111161"));

  row.setText(q("ab"));
  row.setCursorPosition(1);
  QGuiApplication::clipboard()->setText(q("XY"));
  actions[1]->trigger();
  EXPECT_EQ(row.text(), q("aXYb"));
  for (const char* name : {"entry_save_path", "entry_custom_url"}) {
    EXPECT_EQ(find<QLineEdit>(name).contextMenuPolicy(), Qt::CustomContextMenu) << name;
  }
}

}  // namespace
}  // namespace reelnest::gui::test
