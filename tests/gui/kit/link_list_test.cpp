/*
 * Tests the rows of the link list through the window: pasting by pointer, shortcut, menu and
 * button, splitting a pasted list into rows, marking, adding, removing and clearing. The clipboard
 * is shared by the whole application, so tests that paste first set it themselves. Events are sent
 * straight to the widgets and take effect before the call returns, so results are checked without
 * waiting.
 */
#include "gui/kit/link_list.h"

#include <QClipboard>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "gui/kit/context_menu.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// The three points are the local, window and global positions. The global one matters to the list,
// which compares it with where the pointer was when the row appeared.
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

  // Line break and outer spaces must survive here, unlike a paste through the line edit, which
  // turns a line break into a space.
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
  // Has to come before the row is added, so that the row appears with the pointer already resting
  // there.
  QCursor::setPos(still);
  QLineEdit& added = links.add_url_field();

  QEnterEvent appeared(QPointF(5, 5), QPointF(5, 5), QPointF(still));
  QCoreApplication::sendEvent(&added, &appeared);
  EXPECT_EQ(added.text(), QString()) << "the pointer did not move into the new row";

  // The same event with a global position 40 pixels lower counts as a real entry, and the
  // clipboard is pasted.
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

  // Brings the list back to three rows, one of them marked, so that clearing has both rows to
  // remove and a mark to take off.
  links.add_url_field().setText(q("three"));
  links.mark_row(0, q("marked"));
  find<QPushButton>("clear_url_fields_button").click();
  EXPECT_EQ(links.texts(), QStringList{QString()}) << "one empty row is left";
  EXPECT_FALSE(links.row_marked(0));
  // The whole log is compared, so this also proves that adding, removing and marking rows write no
  // line. The time can be written out because the test window's clock stands still.
  EXPECT_EQ(log_lines(), QStringList{q("[15:09:26] تمام لینکها پاک شدند")});
  // The removed rows must have left the widget tree as well, not just the list.
  EXPECT_EQ(find<QWidget>("urls_frame").findChildren<QLineEdit*>().size(), 1);
}

QString link(const char* code) {
  return q("https://www.imdb.com/title/") + q(code) + q("/");
}

// However a text with several links gets into a row, each link gets a row of its own; the
// rows after the pasted one are filled where empty, else new rows are inserted there.
TEST_F(LinkListTest, APastedListBecomesOneRowPerLink) {
  const QString a = link("tt0111161");
  const QString b = link("tt0068646");
  const QString c = link("tt0903747");
  struct Case {
    const char* what;
    QString clipboard;
    QStringList rows;
  };
  const std::vector<Case> cases = {
      {"new lines", a + "\n" + b + "\r\n" + c + "\n", {a, b, c}},
      {"commas and spaces", a + ", " + b + "," + c, {a, b, c}},
      {"tabs and blank lines", "\t" + a + "\n\n\t" + b, {a, b}},
      {"the Persian comma", a + q("،") + b, {a, b}},
      {"invisible marks of a chat", q("\u200f") + a + q("\u200e\n\ufeff") + b, {a, b}},
      {"words between the links are dropped", "see " + a + " and " + b + " too", {a, b}},
      {"bare codes", q("tt0111161 tt0068646"), {q("tt0111161"), q("tt0068646")}},
      {"one link stays as pasted", " see " + a + "\n", {" see " + a + "\n"}},
  };
  enum class Way { shortcut, context_menu, pointer_entry };
  // Each of the 8 texts is pasted in each of the 3 ways, 24 pastes in one window, so the list is
  // cleared before each of them. The trace gives the way as a number: 0 shortcut, 1 context menu,
  // 2 pointer entry.
  for (const Way way : {Way::shortcut, Way::context_menu, Way::pointer_entry}) {
    for (const Case& paste : cases) {
      SCOPED_TRACE(std::string(paste.what) + ", way " + std::to_string(static_cast<int>(way)));
      window().link_list().clear_url_fields();
      QLineEdit& row = *window().link_list().url_entries().front().entry;
      QGuiApplication::clipboard()->setText(paste.clipboard);
      switch (way) {
        case Way::shortcut:
          QTest::keyClick(&row, Qt::Key_V, Qt::ControlModifier);
          break;
        case Way::context_menu:
          // Action 1 is paste, after copy at 0. The menu is a temporary that lives to the end of
          // this statement, long enough for the trigger.
          entry_context_menu(row)->actions()[1]->trigger();
          break;
        case Way::pointer_entry:
          move_pointer_into(row);
          break;
      }
      QStringList expected = paste.rows;
      // Concerns the one-link text when it isn't pasted by pointer. The expected row is then read
      // from the list itself, so the comparison below proves just that there is one row, and the
      // check for the link covers its content.
      if (way != Way::pointer_entry && expected.size() == 1) {
        // Typed text goes through the line edit, which turns a new line into a space.
        expected = QStringList{window().link_list().texts().front()};
        EXPECT_TRUE(expected.front().contains(a));
      }
      EXPECT_EQ(window().link_list().texts(), expected);
    }
  }
}

TEST_F(LinkListTest, PastedLinksFillTheEmptyRowsAfterAndKeepTheFilledOnes) {
  LinkList& links = window().link_list();
  links.add_url_field();
  links.add_url_field().setText(q("kept"));
  links.add_url_field();
  // Rows: "", "", "kept", "".
  links.paste_links(0, link("tt0111161") + "\n" + link("tt0068646") + "\n" + link("tt0903747"));
  // The first two links fill rows 0 and 1. Row 2 is taken by "kept", so the third link gets a new
  // row inserted before it, and the empty last row stays: 4 rows become 5.
  EXPECT_EQ(links.texts(), (QStringList{link("tt0111161"), link("tt0068646"), link("tt0903747"),
                                        q("kept"), QString()}));
  EXPECT_TRUE(log_lines().back().endsWith(q("📋 3 لینک در ردیفها قرار گرفت")));
}

TEST_F(LinkListTest, ThePasteListButtonAddsTheClipboardsLinksAfterTheLastFilledRow) {
  LinkList& links = window().link_list();
  links.url_entries().front().entry->setText(q("first"));
  links.add_url_field();
  QGuiApplication::clipboard()->setText(q("tt0111161\ntt0068646"));
  find<QPushButton>("paste_link_list_button").click();
  // The first code goes into the empty second row and the second code into a new one, so 2 rows
  // become 3.
  EXPECT_EQ(links.texts(), (QStringList{q("first"), q("tt0111161"), q("tt0068646")}));

  QGuiApplication::clipboard()->setText(q("tt0903747"));
  find<QPushButton>("paste_link_list_button").click();
  EXPECT_EQ(links.texts().back(), q("tt0903747")) << "one link gets a new row";
  EXPECT_EQ(links.texts().size(), 4);

  QGuiApplication::clipboard()->setText(q("no links here"));
  find<QPushButton>("paste_link_list_button").click();
  // Without a link in the clipboard the rows stay as they were, and a log line tells the user why
  // nothing happened.
  EXPECT_EQ(links.texts().size(), 4);
  EXPECT_TRUE(log_lines().back().endsWith(
      q("📋 در کلیپ‌بورد لینک IMDb پیدا نشد")));
}

TEST_F(LinkListTest, TypingOneLinkIsNeverSplitAndEditingClearsAMark) {
  LinkList& links = window().link_list();
  QLineEdit& row = *links.url_entries().front().entry;
  links.mark_row(0, q("no code"));
  EXPECT_TRUE(links.row_marked(0));
  EXPECT_EQ(row.toolTip(), q("no code"));
  // Sent key by key, so the row passes through every half-typed state; the words after the link
  // must stay, since splitting is for pasted text.
  QTest::keyClicks(&row, q("https://www.imdb.com/title/tt0111161/ ok"));
  EXPECT_EQ(links.texts(), QStringList{q("https://www.imdb.com/title/tt0111161/ ok")});
  EXPECT_FALSE(links.row_marked(0));
  EXPECT_EQ(row.toolTip(), QString());
}

TEST_F(LinkListTest, ContextMenuCopiesTheSelectionAndPastesAtTheCursor) {
  QLineEdit& row = *window().link_list().url_entries().front().entry;
  EXPECT_EQ(row.contextMenuPolicy(), Qt::CustomContextMenu);
  // The pointer has to outlive the triggers below, because the actions belong to the menu.
  const std::unique_ptr<QMenu> menu = entry_context_menu(row);
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), q("کپی"));
  EXPECT_EQ(actions[1]->text(), q("چسباندن"));

  row.setText(q("tt0111161 tail"));
  // "tt0111161" is 9 characters long, so the selection leaves out the space and "tail".
  row.setSelection(0, 9);
  actions[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), q("tt0111161"));

  row.setText(q("ab"));
  // Puts the cursor between "a" and "b", so the paste must give "aXYb" and neither replace the
  // text nor append to it.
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
